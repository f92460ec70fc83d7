// The summary's abstract display: the best results highlighted as in the highlight display, and
// the body narrowed to the paragraphs that hold a highlighted unit. Those paragraphs become the
// document's picked-out abstract ranges (key 1) and the panes switch to their abstract view,
// which shows only them; when every result is selected nothing is left out (all-selected).

#include <algorithm>

#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/vireon_control.h"
#include "control/links/abstract_range_access.h"
#include "control/search/summary_interface.h"
#include "control/search/summary_text_scanner.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kRecordsPerRead = 256;
constexpr uint32_t kLevelMask = 3U << CTextAttrRecord::kMarkShift;

}  // namespace

bool CSmIFace::RangeHasHighlight(CTextStore& body, int32_t first, int32_t end) const {
    CTextAttrRecord records[kRecordsPerRead];
    end = std::min(end, body.GetCount() - 1);  // the end-of-text unit carries no level
    for (int32_t pos = std::max(first, 0); pos < end;) {
        const int32_t n = std::min(kRecordsPerRead, end - pos);
        if (body.GetCharAttrs(pos, n, records) != n) return false;
        for (int32_t k = 0; k < n; ++k) {
            if ((records[k].Flags & kLevelMask) != 0) return true;
        }
        pos += n;
    }
    return false;
}

void CSmIFace::ShowSummary(CTextStore& body) {
    const int32_t selected = CountSelection(5);
    HighlightBest(body, selected);
    if (selected < sentenceCount_) {
        ClearStatus(kSummaryThirdHighlight);
        SetStatus(kSummaryOtherHighlight);
        ShowAbstract(body);
    } else {
        HideAbstract();
        ClearStatus(kSummaryOtherHighlight);
        SetStatus(kSummaryThirdHighlight);
    }
    selectedCount_ = selected;
}

void CSmIFace::ShowAbstract(CTextStore& body) {
    if (control_ == nullptr) return;
    CAbstractRangeAccess ranges;
    static_cast<void>(ranges.Bind(control_));
    static_cast<void>(ranges.RemoveGroup(CAbstractRangeTable::kPickedOut));
    CSummaryTextScanner scanner(body);
    const int32_t last = scanner.LastPosition();
    for (int32_t start = 0; start < last;) {
        const int32_t end = scanner.ParagraphEndOf(start);
        if (RangeHasHighlight(body, start, end + 1)) {
            static_cast<void>(ranges.AddRange(start, std::min(end, last - 1), CAbstractRangeTable::kPickedOut));
        } else {
            static_cast<void>(ranges.RemoveRangeAt(CAbstractRangeTable::kPickedOut, start));
        }
        start = std::max(end, start) + 1;
    }
    static_cast<void>(ranges.MarkEndPickedOut());
    ShowPanesAbstract(true);
}

void CSmIFace::HideAbstract() {
    if (!TestStatus(kSummaryOtherHighlight) || control_ == nullptr) return;
    CAbstractRangeAccess ranges;
    static_cast<void>(ranges.Bind(control_));
    static_cast<void>(ranges.RemoveGroup(CAbstractRangeTable::kPickedOut));
    ShowPanesAbstract(false);
}

void CSmIFace::ShowPanesAbstract(bool on) {
    if (IEditRootLink* root = control_ != nullptr ? control_->GetEditRoot() : nullptr) root->ShowAbstractView(on);
}

bool CSmIFace::IsPaneAbstract() const {
    const IEditRootLink* root = control_ != nullptr ? control_->GetEditRoot() : nullptr;
    return root != nullptr && root->IsAbstractViewShown();
}

}  // namespace vlk
