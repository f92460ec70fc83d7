#pragma once
// The layout styles of one document: the document page layout with the text stores of its page
// decorations (the nine header/footer areas and the page-number display).

#include <array>
#include <cstdint>

#include "control/shell/vireon_control.h"

namespace vlk {

class CDocTextStores;
class CFontTable;

class CLayoutStyleSheet {
public:
    static constexpr int32_t kDecorationAreas = 9;
    static constexpr int32_t kNoStore = -1;

    CLayoutStyleSheet() { decorationStoreIds_.fill(kNoStore); }
    CLayoutStyleSheet(const CLayoutStyleSheet&) = delete;
    CLayoutStyleSheet& operator=(const CLayoutStyleSheet&) = delete;

    // First initialisation, when the document model is created: borrows the document's text
    // stores and font table and makes the page-number display store and the nine decoration
    // stores. Raises the class library's memory exception when a store cannot be made.
    int32_t Attach(CVireonControl* control, CDocTextStores& stores, CFontTable& fonts);

    // The store of decoration area 1-8 of the document page layout (style id 0 or 0xFFFF) or
    // of a page style; for area 0 the page-number display store. -1 for an area outside 0-8
    // and for a page style the sheet does not hold.
    int32_t GetDecorationStoreId(uint16_t styleId, int32_t area) const;

    CVireonControl* GetControl() const { return control_; }
    CDocTextStores* GetTextStores() const { return textStores_; }
    CFontTable* GetFontTable() const { return fontTable_; }

private:
    static constexpr int32_t kDecorationStoreKind = 2;

    CVireonControl* control_ = nullptr;
    CDocTextStores* textStores_ = nullptr;
    CFontTable* fontTable_ = nullptr;
    // The stores named by the document page layout: its nine decoration records (record 0 holds
    // the page-number template) and the page-number display.
    std::array<int32_t, kDecorationAreas> decorationStoreIds_;
    int32_t pageNumberStoreId_ = kNoStore;
};

}  // namespace vlk
