/*
 * Binds the fields of top and bottom decoration texts to their areas at a given character size. In
 * the style sheet a request only sets a state flag; the pending call later does the work with the
 * journal suspended, first for the document's own records, then for those of its page styles.
 */
#include "control/styles/decoration_field_rebind.h"

#include "control/convert/area_field_rebind.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/header_footer_text.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_sheet_suspended_edit.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {
namespace {

constexpr CHeaderFooterRecord::Area kReboundAreas[] = {CHeaderFooterRecord::kOddTop, CHeaderFooterRecord::kEvenTop,
                                                       CHeaderFooterRecord::kOddBottom,
                                                       CHeaderFooterRecord::kEvenBottom};
// The unset marker of a 32-bit record field.
constexpr int32_t kRebindUnsetCharSize = 0x7FFFFFFF;

}  // namespace

int32_t RebindDecorationFields(CDocTextStores& stores,
                               std::span<const CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> records,
                               int32_t charSize) {
    int32_t result = 1;
    for (const CHeaderFooterRecord::Area area : kReboundAreas) {
        CTextStore* store = FindDecorationStore(stores, records[static_cast<size_t>(area)].StoreId);
        if (store == nullptr || RebindAreaFields(*store, stores.GetTextDocument(), charSize) != 1) result = 0;
    }
    return result;
}

void CLayoutStyleSheet::RequestDecorationFieldRebind() { stateFlags_ |= kRebindDecorationFields; }

void CLayoutStyleSheet::RebindPendingDecorationFields() {
    // Without text stores the flag stays set, so the request survives until a later call finds
    // them.
    if ((stateFlags_ & kRebindDecorationFields) == 0 || textStores_ == nullptr) return;
    static_cast<void>(WithJournalSuspended([this] {
        // Cleared before the work, so a rebind that fails partway is not tried again unless it is
        // requested anew.
        stateFlags_ &= ~kRebindDecorationFields;
        // The display is derived data; one that cannot be built stays empty.
        static_cast<void>(RebuildPageNumberDisplay(*this));
        const int32_t bodyCharSize = docPageLayout_.Body.CharSize;
        if (RebindDecorationFields(*textStores_, docPageLayout_.HeaderFooter, bodyCharSize) != 1) return 0;
        for (size_t index = 0; index < GetPageStyleCount(); ++index) {
            // Sizes of 0 and 0x7FFFFFFF both count as unset: with a body size of 100 such a style
            // is rebound at 100, while one with 80 is rebound at 80.
            const CPageLayoutStyle& style = pageStyles_->At(index).record;
            // A page style whose character size is unset shows its texts at the document's.
            const int32_t charSize = style.Body.CharSize > 0 && style.Body.CharSize < kRebindUnsetCharSize
                                         ? style.Body.CharSize
                                         : bodyCharSize;
            // The first style that fails ends the pass, and the styles after it are not rebound.
            if (RebindDecorationFields(*textStores_, style.HeaderFooter, charSize) != 1) return 0;
        }
        return 1;
    }));
}

}  // namespace vlk
