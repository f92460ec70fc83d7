// The page displays of decoration areas 1-8: for drawing one page, a copy of an area's text
// whose page-number fields show that page's number, so that the area's own text never changes
// between its journaled edits.
#include <optional>

#include "control/fields/page_number_field.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/header_footer_text.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/style_sheet_suspended_edit.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

bool IsPageDisplayArea(int32_t area) {
    return area > CHeaderFooterRecord::kPageNumberArea && area < CHeaderFooterRecord::kAreaCount;
}

}  // namespace

int32_t CLayoutStyleSheet::LiveAreaPageDisplay(int32_t area) const {
    if (!IsPageDisplayArea(area) || textStores_ == nullptr) return kNoStore;
    const AreaPageDisplay& display = areaPageDisplays_[static_cast<size_t>(area)];
    CTextStore* store = nullptr;
    const bool stands = display.id != kNoStore && textStores_->FindStore(static_cast<uint16_t>(display.id), store) &&
                        store == display.store;
    return stands ? display.id : kNoStore;
}

void CLayoutStyleSheet::ReleaseAreaPageDisplay(int32_t area) {
    if (!IsPageDisplayArea(area)) return;
    const int32_t id = LiveAreaPageDisplay(area);
    // releasing: a display already gone needs nothing more
    if (id != kNoStore) static_cast<void>(textStores_->DeleteStore(static_cast<uint16_t>(id)));
    areaPageDisplays_[static_cast<size_t>(area)] = {};
}

int32_t CLayoutStyleSheet::MakeAreaPageDisplay(uint16_t styleId, int32_t area, int32_t pageIndex,
                                               std::optional<int32_t> firstNumber) {
    ReleaseAreaPageDisplay(area);
    if (!IsPageDisplayArea(area) || textStores_ == nullptr) return kNoStore;
    RebindPendingDecorationFields();
    const CPageLayoutStyle* style = styleId != 0 && styleId != kAnyStyleId ? FindPageStyleRecord(styleId) : nullptr;
    if (styleId != 0 && styleId != kAnyStyleId && style == nullptr) return kNoStore;
    const CHeaderFooterRecord& record =
        style != nullptr ? style->HeaderFooter[area] : docPageLayout_.HeaderFooter[area];
    CTextStore* text = FindDecorationStore(*textStores_, record.StoreId);
    if (text == nullptr || !CPageNumberField::IsInText(*text, textStores_->GetTextDocument())) return kNoStore;
    return WithJournalSuspended([&]() -> int32_t {
        uint16_t id = 0;
        CTextStore* display = nullptr;
        if (!textStores_->CreateStore(CDocTextStores::kTempStoreKind, id, display)) return kNoStore;
        if (!CopyStoreUnits(*text, *display) ||
            ShowPageNumberInFields(*this, *display, record, pageIndex, firstNumber) <= 0) {
            // the copy is this call's own: deleting it cannot leave anything behind
            static_cast<void>(textStores_->DeleteStore(id));
            return kNoStore;
        }
        areaPageDisplays_[static_cast<size_t>(area)] = {id, display};
        return static_cast<int32_t>(id);
    });
}

}  // namespace vlk
