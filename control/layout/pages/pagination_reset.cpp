// Invalidating and repairing pagination: the reset after a document-wide change, the freeing
// of all pagination data, the removal of page records no longer reached, and the queries and
// re-flows that paginate as they go.

#include <algorithm>

#include "control/layout/line_table.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

int CALayoutManager::ResetLayout(int32_t page) {
    // The replayed changes kept for re-layout lie in the lines that go now.
    replayedEdits_.Forget();
    ForgetKeptBuilds();
    pageCount_ = 0;
    paperCount_ = 0;
    columnIndex_ = 0;
    currentStyle_ = 0;
    // The edit root object would be told here that the layout was reset.
    breakState_ = 0;
    breakValue_ = 0;
    pendingValue_ = 0;
    if (CALayoutPaper* first = GetPaper(0)) {
        first->BreakState = first->BreakValue = 0;
        NotePapersChanged(0);
    }
    // The footnote area's lines and boxes would be reset here.
    if (mainArea_ != nullptr) {
        if (CALayoutCursor* cursor = GetLayoutCursor(*mainArea_)) cursor->TableReset();
        (void)mainArea_->Reset(0);  // fails only when memory runs out; the flow then stops
    }
    return LayoutPagesTo(page);
}

void CALayoutManager::ClearPageObjects(CALayoutPage& page) {
    for (const CALayoutObjectList* list : {&page.FirstList, &page.MainList, &page.LastList}) {
        for (const std::unique_ptr<CALayoutObject>& object : *list) ForgetCursorsIn(*object);
    }
    page.FirstList.clear();
    page.MainList.clear();
    page.LastList.clear();
}

int CALayoutManager::ClearPagination() {
    replayedEdits_.Forget();
    ForgetKeptBuilds();
    pendingValue_ = 0;
    breakState_ = 0;
    breakValue_ = 0;
    for (const std::unique_ptr<CALayoutPage>& page : pages_) ClearPageObjects(*page);
    pages_.clear();
    papers_.clear();
    pageNumbers_.ForgetAll();
    hasRecords_ = false;
    headerFooterAreas_.fill(nullptr);
    frameAreas_.clear();
    parkedObjects_.clear();
    // The cursors go before the areas whose tables they serve.
    for (const auto& cursor : cursors_) {
        cursor->Unbind();
        cursor->Area().BindCursor(nullptr);
        cursor->Area().Table().LayoutCursor = nullptr;
    }
    cursors_.clear();
    areaLayouts_.clear();
    ++areaRemovals_;
    footnoteArea_ = nullptr;
    mainArea_ = nullptr;
    flowBox_ = nullptr;
    flowArea_ = nullptr;
    pageCount_ = 0;
    paperCount_ = 0;
    columnIndex_ = 0;
    currentStyle_ = 0;
    paginating_ = 0;
    flowFlags_ = 0;
    lastFootnoteLayoutValue_ = 0;
    return 1;
}

void CALayoutManager::DropPagesAfter(int32_t page) {
    while (static_cast<int64_t>(pages_.size()) > int64_t{page} + 1 && !pages_.empty()) {
        ClearPageObjects(*pages_.back());
        pages_.pop_back();
    }
    NotePagesChanged(static_cast<int32_t>(pages_.size()));
    const CALayoutPage* last = GetPage(page);
    const int32_t paper = last != nullptr ? last->Paper : PageToPaper(page);
    if (paper >= 0 && static_cast<int64_t>(papers_.size()) > int64_t{paper} + 1) {
        papers_.resize(static_cast<size_t>(paper) + 1);
        NotePapersChanged(paper + 1);
    }
}

int CALayoutManager::DropStalePagesAfter(int32_t page) {
    if (page < 0 || GetPage(page + 1) == nullptr) return 0;
    // Footnote parts on the removed pages unlink themselves from the parts before them.
    bool removed = false;
    const auto next = static_cast<size_t>(page) + 1;
    while (next < pages_.size() && !pages_[next]->IsSetUp()) {
        ClearPageObjects(*pages_[next]);
        pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(next));
        NotePagesChanged(static_cast<int32_t>(next));
        removed = true;
    }
    if (!removed) return 0;
    // The pages after them moved up and no longer match their papers: they are laid out again.
    DropPagesAfter(page);
    paperCount_ = PageToPaper(page);
    return 1;
}

int CALayoutManager::RefreshAllPapers() {
    for (int32_t paper = paperCount_; paper >= 0; --paper) (void)LayoutPapersTo(paper, 0);
    return 1;
}

int32_t CALayoutManager::GetLastTextPage() {
    if (mainArea_ == nullptr || mainArea_->Table().LineCount() < 2) return -1;
    const CALineTable* table = &mainArea_->Table();
    const int32_t endMark = table->LineCount() - 1;
    int32_t last = endMark - 1;
    // A last line that holds the text's end unit alone stands for no text of its own.
    if (last > 0 && table->Lines[static_cast<size_t>(endMark)]->StartPos() ==
                        table->Lines[static_cast<size_t>(last)]->StartPos() + 1) {
        last = std::max(last - 1, 0);
    }
    for (int32_t page = pageCount_; page >= 0; --page) {
        if (FindObjectForLineOnPage(page, mainArea_, last) != nullptr) return page;
    }
    return -1;
}

int32_t CALayoutManager::LayoutAllAndGetLastTextPage() {
    (void)LayoutAll();
    return GetLastTextPage();
}

int32_t CALayoutManager::GetLastTextPageIfComplete() {
    return IsMainTextComplete() != 0 ? GetLastTextPage() : -1;
}

void CALayoutManager::ReflowAfterUndo(CAFlowRecord& record) {
    const CALayoutPage* first = GetPage(0);
    if (first == nullptr || !first->IsSetUp()) return;
    CALayoutObject* object = nullptr;
    for (int32_t page = 0; page <= pageCount_ && object == nullptr; ++page) {
        object = FindObjectOnPageByKindAndNumber(page, record.Key.Kind, record.Key.Number);
    }
    CAAreaLayout* area = object != nullptr ? object->GetAreaLayout() : nullptr;
    if (area == nullptr) return;
    int32_t n = record.FromLine;
    const int32_t kind = object->Kind();
    if (kind == layout_kind::kLayoutBoxFrame || kind == layout_kind::kHeaderFooter) {
        n = std::min(n, area->GetLastLaidOutLine());
    }
    const CALayoutObject* box = FindLatestBoxOfLine(area, n).Box;
    if (box == nullptr) return;
    if (box->Kind() == layout_kind::kBody && box->GetOwnerList() != nullptr && box->GetOwnerList()->size() > 1) {
        flowFlags_ |= 1;
    }
    if (box->GetFirstLine() == record.FromLine) n = std::max(n - 1, 0);
    int32_t out = n;
    (void)FlowStepAndRefresh(*area, n, record.End, out);
    record.FromLine = n;
}

void CALayoutManager::FlipPaperBreakValues(int32_t first, int32_t end) {
    // PageToPaper answers at most one past the last record for pages beyond them.
    const int32_t lastPaper = PageToPaper(end);
    for (int32_t paper = std::max(PageToPaper(first), 0); paper <= lastPaper; ++paper) {
        if (CALayoutPaper* record = GetPaper(paper)) record->BreakValue = record->BreakValue == 0 ? 1 : 0;
    }
    const CALayoutPage* page = GetPage(first);
    if (page == nullptr || !page->IsSetUp() || mainArea_ == nullptr) return;
    const int32_t line = FirstLineOfPage(first);
    if (line < 0) return;
    if (const CALayoutObject* box = FindObjectForLine(mainArea_, line)) {
        NoteFlowRange(box->GetKey(), *mainArea_, line, -2);
    }
}

void CALayoutManager::UncheckAllPapers() {
    for (int32_t paper = 0; paper < paperCount_; ++paper) {
        if (CALayoutPaper* record = GetPaper(paper)) record->Flags &= static_cast<int16_t>(~CALayoutPaper::kChecked);
    }
}

void CALayoutManager::MarkFlowForMode(int32_t mode) {
    if (static_cast<uint32_t>(mode) < 2) flowFlags_ |= 1;
}

}  // namespace vlk
