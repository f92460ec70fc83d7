// What the document's summary asks of the edit root: the caret's body position kept across a
// display change, the panes' abstract view, which shows only the body's picked-out ranges, the
// selection of its highlighted runs, and the summary block.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/editing/span_selection.h"
#include "control/editing/summary_block.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

int32_t CEditPublic::GetCaretBodyPosition() const {
    if (!HasControl()) return -1;
    const CEditCaret& caret = GetCaretAsPlaced();
    return caret.GetTextId() == CDocTextStores::kBodyStoreId ? caret.GetCharIndex() : -1;
}

void CEditPublic::PutCaretAtBodyPosition(int32_t position) {
    if (!HasControl() || position < 0) return;
    CTextStore* body = nullptr;
    if (textStores_ == nullptr || !textStores_->GetStore(CDocTextStores::kBodyStoreId, body)) return;
    CEditCaret& caret = GetCaret();
    if (caret.GetTextId() != CDocTextStores::kBodyStoreId) return;
    // A caret that cannot stand there stays where the layout left it.
    static_cast<void>(caret.MoveToCharIndexQuiet(std::min(position, body->GetCount() - 1)));
}

bool CEditPublic::IsAbstractViewShown() const {
    const IControlPanes* panes = HasControl() ? GetControl().GetPanes() : nullptr;
    return panes != nullptr && panes->IsSummaryPickShown();
}

void CEditPublic::ShowAbstractView(bool on) {
    if (!HasControl()) return;
    IControlPanes* panes = GetControl().GetPanes();
    if (panes == nullptr) return;
    // The abstract view shows without the options an outline display does without (the draft
    // view's footnote pane).
    if (on) ViewSite().ResetViewOptionBits();
    panes->ShowSummaryPick(on);
    // Every line of the document is built again: the paragraphs left out lose their height.
    CALayoutManager& layout = GetLayoutManager();
    static_cast<void>(layout.ResetLayout(0));
    static_cast<void>(layout.LayoutAll());
    OnLayoutReset();
    SyncViewState();
    static_cast<void>(GetCaret().RefreshCaret());
    RedrawView(0);
}

void CEditPublic::SelectBodySpans(std::span<const BodySpan> spans) {
    constexpr int32_t kRangeEventType = 1;
    constexpr int32_t kRangesConfirmed = 2;
    if (!HasControl()) return;
    CEditCaret& caret = GetCaret();
    static_cast<void>(caret.CancelRange(CEditCaret::kCancelListed, 0));
    std::vector<std::unique_ptr<CRangeUnit>> ranges;
    ranges.reserve(spans.size());
    for (const BodySpan& span : spans) {
        ranges.push_back(TakeSpanRange(*this, CDocTextStores::kBodyStoreId, span.first, span.end - span.first));
    }
    // Ranges waiting for the end of a selection are listed first, as any selection's end does.
    static_cast<void>(caret.EndRange(CEditCaret::kEndKeepStates));
    int32_t last = -1;
    static_cast<void>(GetRanges().AddOrderedRanges(std::move(ranges), last));
    GetControl().FireRangeStatusChanged(kRangeEventType, kRangesConfirmed);
    RedrawView(0);
}

IEditRootLink::SummaryBlockResult CEditPublic::InsertSummaryBlock(std::u16string_view title) {
    if (!HasControl()) return SummaryBlockResult::kFailed;
    return CSummaryBlock(*this).Insert(title);
}

IEditRootLink::SummaryBlockResult CEditPublic::DeleteSummaryBlock(int32_t type) {
    if (!HasControl()) return SummaryBlockResult::kFailed;
    return CSummaryBlock(*this).Delete(type);
}

}  // namespace vlk
