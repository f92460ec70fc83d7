// What saving, copying and the automation objects ask of a style sheet as a whole: whether it
// holds anything to save, the stores of its visible page decorations, the used marks of its
// styles and fonts.
#include "control/styles/decoration_stores.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"

namespace vlk {

namespace {

// The loops that begin here pass over area 0, so text or a store id held by that area alone counts
// neither as content nor as a visible store.
constexpr int32_t kFirstVisibleArea = 1;

template <class Layout>
bool AnyDecorationText(CDocTextStores& stores, const Layout& layout) {
    for (int32_t area = kFirstVisibleArea; area < CHeaderFooterRecord::kAreaCount; ++area) {
        if (DecorationStoreHoldsText(stores, layout.HeaderFooter[area].StoreId)) return true;
    }
    return false;
}

// Areas that PageFlag16 switches off: 0 the top and bottom areas, 1 the side areas.
bool SkippedByOrientation(int32_t area, uint8_t orientation) {
    const bool topOrBottom = area == CHeaderFooterRecord::kOddTop || area == CHeaderFooterRecord::kEvenTop ||
                             area == CHeaderFooterRecord::kOddBottom || area == CHeaderFooterRecord::kEvenBottom;
    return orientation == 0 ? topOrBottom : orientation == 1 && !topOrBottom;
}

// Adds to out without clearing it or dropping duplicates, so the stores of several layouts can be
// gathered in one vector. The result counts what this call added. A negative orientation turns the
// area filter off.
template <class Layout>
[[nodiscard]] int32_t AppendVisibleStores(const Layout& layout, std::vector<uint16_t>& out, int32_t orientation) {
    int32_t appended = 0;
    for (int32_t area = kFirstVisibleArea; area < CHeaderFooterRecord::kAreaCount; ++area) {
        const CHeaderFooterRecord& record = layout.HeaderFooter[area];
        // The sign test has to come before the cast below: an id of -1 would otherwise go out as
        // store 65535.
        if (record.Visible == 0 || record.StoreId < 0) continue;
        if (orientation >= 0 && SkippedByOrientation(area, static_cast<uint8_t>(orientation))) continue;
        out.push_back(static_cast<uint16_t>(record.StoreId));
        ++appended;
    }
    return appended;
}

}  // namespace

int32_t CLayoutStyleSheet::HasStyleContent() const {
    // The change flag counts as content by itself. RemoveStyle sets it too, so a sheet whose last
    // style was just removed still reports something to save.
    if ((stateFlags_ & kStylesChanged) != 0 || GetPageStyleCount() > 0 || GetTextStyleCount() > 0) return 1;
    return textStores_ != nullptr && AnyDecorationText(*textStores_, docPageLayout_) ? 1 : 0;
}

// Mode 1 filters by the document layout's PageFlag16, and that one value is applied to the page
// styles as well. With PageFlag16 at 0, kOddTop is left out and a side area stays; at 255 nothing
// is collected. Other modes leave orientation at -1 and take each visible store.
int32_t CLayoutStyleSheet::CollectDecorationStores(std::vector<uint16_t>& out, int32_t mode) const {
    constexpr uint8_t kNoDecorations = 255;
    int32_t orientation = -1;
    if (mode == 1) {
        if (docPageLayout_.PageFlag16 == kNoDecorations) return 0;
        orientation = docPageLayout_.PageFlag16;
    }
    int32_t appended = AppendVisibleStores(docPageLayout_, out, orientation);
    // pageStyles_ is used without a null test, so the count has to be 0 while there is no list.
    for (size_t index = 0; index < GetPageStyleCount(); ++index) {
        appended += AppendVisibleStores(pageStyles_->At(index).record, out, orientation);
    }
    return appended;
}

// Afterwards the sheet's own layout and target name the same stores. The ids target held before
// are overwritten without being released, and without a store table neither layout changes.
void CLayoutStyleSheet::BindDecorationStores(CDocPageLayout& target) {
    if (textStores_ == nullptr) return;
    for (int32_t area = 0; area < kDecorationAreas; ++area) {
        int16_t& own = docPageLayout_.HeaderFooter[area].StoreId;
        own = FindOrCreateDecorationStore(*textStores_, own);
        target.HeaderFooter[area].StoreId = own;
    }
    docPageLayout_.PageNumberStoreId = FindOrCreateDecorationStore(*textStores_, docPageLayout_.PageNumberStoreId);
    target.PageNumberStoreId = docPageLayout_.PageNumberStoreId;
}

int32_t CLayoutStyleSheet::ClearStyleUsedFlags() {
    for (size_t index = 0; index < GetPageStyleCount(); ++index) pageStyles_->At(index).used = 0;
    for (size_t index = 0; index < GetTextStyleCount(); ++index) textStyles_->At(index).used = 0;
    return 1;
}

void CLayoutStyleSheet::MarkAllStylesUsed() {
    for (size_t index = 0; index < GetPageStyleCount(); ++index) pageStyles_->At(index).used = 1;
    for (size_t index = 0; index < GetTextStyleCount(); ++index) textStyles_->At(index).used = 1;
}

// kAnyStyleId names no single style and is ignored, as is an id that the list does not hold.
void CLayoutStyleSheet::MarkTextStyleUsed(uint16_t id) {
    if (id == kAnyStyleId || textStyles_ == nullptr) return;
    if (CTextStyleEntry* entry = textStyles_->FindById(id)) entry->used = 1;
}

void CLayoutStyleSheet::MarkPageStyleUsed(uint16_t id) {
    if (id == kAnyStyleId || pageStyles_ == nullptr) return;
    if (CPageStyleEntry* entry = pageStyles_->FindById(id)) entry->used = 1;
}

// Stops at the first layout or style for which the font table reports true and returns 1, leaving
// later styles unvisited; 0 means that all of them were visited.
int32_t CLayoutStyleSheet::MarkUsedFonts(CFontTable& fonts) const {
    if (fonts.MarkPageLayoutFonts(docPageLayout_)) return 1;
    for (size_t index = 0; index < GetPageStyleCount(); ++index) {
        if (fonts.MarkPageStyleFonts(pageStyles_->At(index).record)) return 1;
    }
    for (size_t index = 0; index < GetTextStyleCount(); ++index) {
        if (fonts.MarkTextStyleFonts(textStyles_->At(index).record)) return 1;
    }
    return 0;
}

}  // namespace vlk
