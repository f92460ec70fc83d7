// The searches that lay out as far as they need: pages up to an index, the area layout of a
// text store, and a line of an area laid out on its page. Every loop here stops as soon as the
// pagination no longer moves on, so that a text that ends early cannot keep it running.

#include <algorithm>

#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// Whether a line from first to last is flagged for re-layout.
bool AnyLineFlagged(const CAAreaLayout& area, int32_t first, int32_t last) {
    for (int32_t n = std::max(first, 0); n <= last; ++n) {
        if (area.IsPaperFlaggedAtLine(n) != 0) return true;
    }
    return false;
}

}  // namespace

int CALayoutManager::LayoutPagesTo(int32_t page) {
    int result = 1;
    while (page >= pageCount_) {
        const int32_t pagesBefore = pageCount_;
        const int32_t papersBefore = paperCount_;
        result = LayoutPapersTo(paperCount_, 0);
        if (result == 0 || (pageCount_ == pagesBefore && paperCount_ == papersBefore)) break;
    }
    return result;
}

CAAreaLayout* CALayoutManager::FindAreaLayoutById(int32_t id) const {
    for (int32_t page = 0; page <= pageCount_; ++page) {
        const CALayoutPage* record = SetUpPageRecord(page);
        if (record == nullptr) continue;
        for (const CALayoutObjectList* list : {&record->FirstList, &record->MainList}) {
            for (const std::unique_ptr<CALayoutObject>& object : *list) {
                if (object == nullptr) continue;
                if (const CALayoutObject* box = object->FindByAreaId(id)) return box->GetAreaLayout();
            }
        }
    }
    return nullptr;
}

CAAreaLayout* CALayoutManager::GetAreaLayoutById(int32_t id) {
    if (CAAreaLayout* area = FindAreaLayoutById(id)) return area;
    (void)LayoutUntilObject(CALayoutKey{});
    return FindAreaLayoutById(id);
}

int CALayoutManager::EnsureLineLaidOutInPass(CAAreaLayout& area, int32_t n) {
    // The footnote text is laid out by the footnote flow as footnotes are placed; lines after
    // the placed ones go into footnote area boxes.
    if (&area == footnoteArea_) return GetFootnoteBox(n) != nullptr ? 1 : 0;
    if (IsFrameArea(&area) != 0) return EnsureFrameLine(area, n);
    if (&area == mainArea_) {
        if (area.IsLineFlaggedForRelayout(n) != 0) {
            (void)RecheckPaperOfLine(area, n);
            area.NoteLineRelaid(n);
            return 1;
        }
        const CALayoutPage* found = GetPage(FindPageOfLine(&area, n));
        if (found != nullptr && found->IsSetUp() && found->MainList.empty()) return EnsureLineOfMarkedPage(n);
    }
    int32_t laidOut = area.GetLastLaidOutLine();
    if (laidOut >= n) {
        if (&area != mainArea_) return 1;
        const int32_t first = FirstLineOfPage(pageCount_);
        if (laidOut < first) return 1;
        // The text is laid out to its end and no line of its last page waits: line n stands.
        if (IsMainTextComplete() != 0 && !AnyLineFlagged(area, first, laidOut)) return 1;
        laidOut = first;
    }
    CALayoutObject* box = FindObjectForLine(&area, std::max(laidOut, 0));
    if (box == nullptr) return -1;
    switch (box->Kind()) {
        case layout_kind::kBody:
            return FlowMainTextTo(area, n, laidOut);
        case layout_kind::kFootnote:
        case layout_kind::kLayoutBoxFrame:
        case layout_kind::kHeaderFooter: {
            int32_t next = 0;
            paginating_ = 1;
            (void)FlowStep(area, std::max(laidOut - 1, 0), -1, next);
            paginating_ = 0;
            if (area.GetLastLaidOutLine() >= n) return 1;
            if (box->GetLastLine() >= n) return 0;
            if (box->IsFlowBox() == 0) return 0;
            return LayoutUntilLine(area, n) != nullptr ? 1 : -1;
        }
        default:
            return -1;
    }
}

// The boxes of a frame's text are followed from the one holding the last laid-out line (or
// line n when that lies before it) until one holds line n.
int CALayoutManager::EnsureFrameLine(CAAreaLayout& area, int32_t n) {
    const int32_t laidOut = area.GetLastLaidOutLine();
    const bool beyond = laidOut < 2 ? n > 0 : n > laidOut - 1;
    CALayoutObject* box = LayoutUntilLine(area, beyond ? std::max(laidOut, 0) : n);
    if (box == nullptr) return -1;
    while (box->GetLastLine() < n) {
        if (box->IsFlowBox() == 0) return -1;
        const int32_t last = box->GetLastLine();
        box = LayoutUntilLine(area, last + 1);
        if (box == nullptr || box->GetLastLine() <= last) return -1;
    }
    return 1;
}

// Pages known only by their line ranges: the page whose range holds line n is laid out again;
// without one, pages are added until one holds it or one starts after it.
int CALayoutManager::EnsureLineOfMarkedPage(int32_t n) {
    for (int32_t page = 0; page <= pageCount_; ++page) {
        const CALayoutPage* record = SetUpPageRecord(page);
        if (record != nullptr && record->FirstLine <= n && n <= record->LastLine) {
            (void)RelayoutPage(page);
            return 1;
        }
    }
    for (int32_t page = pageCount_ + 1;; ++page) {
        const int32_t before = pageCount_;
        if (LayoutPagesTo(page) == 0 || pageCount_ == before) return -1;
        const CALayoutPage* record = GetPage(pageCount_);
        if (record == nullptr) return -1;
        if (record->FirstLine > n) return -1;
        if (record->FirstLine <= n && n <= LastLineOfPage(pageCount_)) return 1;
    }
}

// The main text flows on from the first line of the last laid-out page while line n lies on or
// after that page.
int CALayoutManager::FlowMainTextTo(CAAreaLayout& area, int32_t n, int32_t laidOut) {
    int32_t first = FirstLineOfPage(pageCount_);
    if (n < first) return 0;
    const int32_t lastLine = area.GetLastLineIndex();
    if (first >= laidOut) first = laidOut == lastLine ? laidOut - 1 : std::min(first, lastLine);
    int32_t from = std::max(first, 0);
    paginating_ = 1;
    while (n >= FirstLineOfPage(pageCount_)) {
        const int32_t pagesBefore = pageCount_;
        int32_t next = from;
        // A step that stops at the end of a page answers as the line table does; the loop goes
        // on for as long as the flow moves on.
        (void)FlowStep(area, from, -2, next);
        const int32_t following = std::max(next, FirstLineOfPage(pageCount_));
        if (following <= from && pageCount_ == pagesBefore) break;
        from = following;
    }
    paginating_ = 0;
    return area.GetLastLaidOutLine() >= n ? 1 : 0;
}

}  // namespace vlk
