// Pagination on demand: the forward drivers that lay out until an object, a line or the end of
// the text is reached, the re-check of papers whose first line waits for re-layout, and the
// flags that an edit leaves for them.

#include <algorithm>

#include "control/layout/line_table.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/line_flow_run.h"
#include "control/layout/pages/paper_pass.h"

namespace vlk {

namespace {

// paginating is 1 while a driver runs.
class ScopedPaginating {
public:
    explicit ScopedPaginating(int32_t& flag) : flag_(flag) { flag_ = 1; }
    ~ScopedPaginating() { flag_ = 0; }
    ScopedPaginating(const ScopedPaginating&) = delete;
    ScopedPaginating& operator=(const ScopedPaginating&) = delete;

private:
    int32_t& flag_;
};

// The last line of a laid-out range whose start is at or before the position.
int32_t LineAtPosition(CALineTable& table, int32_t last, int32_t position) {
    int32_t low = 0;
    int32_t high = last;
    while (low < high) {
        const int32_t middle = low + (high - low + 1) / 2;
        if (table.GetLine(middle)->StartPos() <= position) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

}  // namespace

int32_t CALayoutManager::FindRestartPage() const {
    int32_t paper = 0;
    while (paper < paperCount_ && IsPaperUpToDate(paper) != 0) ++paper;
    int32_t page = PaperToPage(paper);
    while (page > 0) {
        const CALayoutPage* record = GetPage(page);
        if (record != nullptr && record->IsSetUp() && !record->MainList.empty()) break;
        --page;
    }
    return std::max(page, 0);
}

template <class SearchAll, class SearchPage>
CALayoutObject* CALayoutManager::PaginateUntil(SearchAll&& searchAll, SearchPage&& searchPage) {
    const ScopedPaginating paginating(paginating_);
    if (CALayoutObject* hit = searchAll()) return hit;
    const CALayoutPage* first = GetPage(0);
    if (mainArea_ == nullptr || first == nullptr || !first->IsSetUp()) {
        if (LayoutPapersTo(0, 0) == 0) return nullptr;
        paginating_ = 1;
        if (CALayoutObject* hit = searchAll()) return hit;
    }
    if (mainArea_ == nullptr) return nullptr;
    const int32_t restart = FindRestartPage();
    const CALayoutPage* record = GetPage(restart);
    if (record == nullptr) return nullptr;
    pageCount_ = restart;
    paperCount_ = record->Paper;
    currentStyle_ = record->Style;
    columnIndex_ = record->ColumnIndex;
    int32_t line = record->FirstLine;
    if (line > 0 && mainArea_->IsPaperFlaggedAtLine(line) != 0) --line;
    if (mainArea_->GetLine(line) == nullptr) return nullptr;
    // Each step fills at least one line; a step that leaves the flow where it found it, or more
    // steps than the text has units, would not end.
    const int64_t stepLimit = 2 * (int64_t{mainArea_->Table().TextEnd()} + 2) + 16;
    for (int64_t steps = 0; line != -1; ++steps) {
        const int32_t page = pageCount_;
        int32_t next = line;
        const int result = FlowStep(*mainArea_, line, CALineFlowRun::kToPageEnd, next);
        const bool stuck = next == line && pageCount_ == page;
        line = (result == 1 && IsMainTextComplete() != 0) || stuck || steps >= stepLimit ? -1 : next;
        if (CALayoutObject* hit = searchPage(page)) return hit;
    }
    return searchPage(pageCount_);
}

CALayoutObject* CALayoutManager::LayoutUntilObject(const CALayoutKey& key) {
    CALayoutObject* found = nullptr;
    static_cast<void>(InPaperPass([&] {
        found = PaginateUntil([&]() { return FindObject(key); }, [&](int32_t page) { return FindObjectOnPage(page, key); });
        return 1;
    }));
    return found;
}

CALayoutObject* CALayoutManager::LayoutUntilLine(CAAreaLayout& area, int32_t n) {
    // A line of a paper that waits for re-layout is found only after the paper is laid out
    // again.
    if (&area == mainArea_) {
        const CALayoutBoxOnPage at = FindLatestBoxOfLine(&area, n);
        const int32_t paper = at.Box != nullptr ? PageToPaper(at.Page) : -1;
        if (paper >= 0 && IsPaperUpToDate(paper) == 0) (void)RecheckPaper(paper);
    }
    CALayoutObject* found = nullptr;
    static_cast<void>(InPaperPass([&] {
        found = PaginateUntil([&]() { return FindLatestBoxOfLine(&area, n).Box; },
                              [&](int32_t page) { return FindObjectForLineOnPage(page, &area, n); });
        return 1;
    }));
    return found;
}

int CALayoutManager::LayoutAll() {
    (void)LayoutUntilObject(CALayoutKey{});
    return 1;
}

int32_t CALayoutManager::FindPageOfObject(const CALayoutKey& key) const {
    for (int32_t page = 0; page <= pageCount_; ++page) {
        if (FindObjectOnPage(page, key) != nullptr) return page;
    }
    return -1;
}

int CALayoutManager::RecheckPaperOfLine(CAAreaLayout& area, int32_t n, const CAEditedLines* edited) {
    if (&area != mainArea_) return 0;
    const CALayoutBoxOnPage at = FindLatestBoxOfLine(&area, n);
    if (at.Box == nullptr) return 0;
    return RecheckPaper(PageToPaper(at.Page), edited);
}

int CALayoutManager::RecheckPaperInPass(int32_t paper, const CAEditedLines* edited) {
    const int32_t first = PaperToPage(paper);
    const CALayoutPage* record = GetPage(first);
    if (record == nullptr || mainArea_ == nullptr || mainArea_->IsPaperFlaggedAtLine(record->FirstLine) == 0) {
        return 0;
    }
    const int32_t count = GetPaperPageCount(paper);
    int result = 0;
    for (int32_t i = 0; i < count; ++i) result = RelayoutPage(first + i, edited);
    if (CALayoutPaper* sheet = GetPaper(paper)) sheet->Flags &= static_cast<int16_t>(~CALayoutPaper::kChecked);
    return result;
}

int CALayoutManager::RelayoutPage(int32_t page, const CAEditedLines* edited) {
    CALayoutPage* record = GetPage(page);
    CALayoutCursor* cursor = mainArea_ != nullptr ? GetLayoutCursor(*mainArea_) : nullptr;
    if (record == nullptr || !record->IsSetUp() || cursor == nullptr) return 0;
    CALineTable* table = &mainArea_->Table();
    const int32_t first = record->FirstLine;
    const CALayoutPage* following = page < pageCount_ ? GetPage(page + 1) : nullptr;
    const int32_t followingFirst = following != nullptr && following->IsSetUp() ? following->FirstLine : -1;
    const int32_t savedPageCount = pageCount_;
    const int32_t savedPaperCount = paperCount_;
    const int32_t savedLastLaidOut = table->LastLaidOutLine;
    currentStyle_ = record->Style;
    columnIndex_ = record->ColumnIndex;
    nextLine_ = first;
    // The footnote placements of the last flow step are not this page's: every reference the
    // page holds places its footnote again on the page root just made full height.
    placementIndex_ = -1;
    placementMode_ = 0;
    pendingValue_ = 0;
    if (pageCount_ < page) SetFlowPage(page);

    keepPageFlags_ = 1;
    int result = SetUpPageIfNeeded(record->Paper, page);
    int32_t out = first;
    // Builds kept past the laid-out lines by an earlier relayout are kept by this one too.
    const int32_t keptThrough = HasKeptBuilds(*mainArea_) ? keptBuilds_.Through : -1;
    CALineFlowRun run(*mainArea_, *cursor);
    if (edited != nullptr) run.KeepUnchangedLines(edited->First, edited->Last, keptThrough);
    if (result != 0) result = run.Run(first, CALineFlowRun::kToPageEnd, out);
    keepPageFlags_ = 0;
    flowCounters_.LinesBuilt += run.LinesBuilt();
    if (result == 1 || !cursor->PageEnded()) {
        ForgetKeptBuilds();
        // The text ends on this page now; or lines put in or taken out before the run stopped
        // moved the lines of the later pages: those pages are laid out again from here.
        if (result == 1 || run.LinesAdded() != 0) {
            DropPagesAfter(page);
            SetFlowPage(page);
        }
        return result;
    }
    // The builds past the laid-out lines that still stand: those the run kept counting, or,
    // for a run that builds every line and puts none in, those that stood before it.
    const CAEditedLines changed = edited != nullptr ? *edited : CAEditedLines{};
    const int32_t standing = edited != nullptr ? run.KeptThrough() : run.RowActed() ? -1 : keptThrough;
    (void)SetPageLastLine(page, out - 1);
    if (run.CaughtUp() && run.LinesAdded() == 0 && out == followingFirst) {
        // The page ends where the next one began: the pages after it stand.
        pageCount_ = savedPageCount;
        paperCount_ = savedPaperCount;
        table->LastLaidOutLine = std::max(savedLastLaidOut, out - 1);
        KeepBuildsPast(changed, standing);
        return 1;
    }
    // The pages after this one are laid out again as the flow reaches them; the lines on them
    // keep the build the run left standing.
    DropPagesAfter(page);
    ContinueOnNextPage(page);
    KeepBuildsPast(changed, standing);
    return 1;
}

int CALayoutManager::SetPageLastLine(int32_t page, int32_t n) {
    if (CALayoutObject* root = GetPageRoot(page); root != nullptr && root->HasChildren() != 0) {
        CALayoutObjectList& children = root->GetChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if ((*child)->Kind() != layout_kind::kBody) continue;
            (*child)->SetLastLine(n);
            break;
        }
    }
    if (CALayoutPage* record = GetPage(page)) record->LastLine = n;
    return 1;
}

void CALayoutManager::ClearRelayoutFlags(CAAreaLayout& area, int32_t n) {
    ForgetKeptBuilds();
    CALineTable& table = area.Table();
    for (int32_t i = std::max(n, 0); i < table.LineCount(); ++i) {
        table.Lines[static_cast<size_t>(i)]->Flags &= ~line_flag::kPaperWaits;
    }
    keepPageFlags_ = 0;
}

void CALayoutManager::FlagLineForRelayout(CAAreaLayout& area, int32_t n) {
    CALineTable& table = area.Table();
    if (CALayoutLine* line = table.GetLine(n)) line->Flags |= line_flag::kRelayoutPending;
    const int32_t page = FindPageOfLine(&area, n);
    if (page < 0 || page > GetPageCount()) return;
    const int32_t paperFirst = PageRecordFirstLine(PaperToPage(PageToPaper(page)));
    if (CALayoutLine* first = table.GetLine(paperFirst)) first->Flags |= line_flag::kPaperPending;
}

CAEditedLines CALayoutManager::FlagLinesOfRange(CAAreaLayout& area, int32_t first, int32_t last) {
    CALineTable& table = area.Table();
    // The builds kept past the laid-out lines are flagged as well.
    const int32_t laidOut =
        std::min(HasKeptBuilds(area) ? keptBuilds_.Through : table.LastLaidOutLine, table.LineCount() - 2);
    if (laidOut < 0 || last < first) return {};
    // A range past the laid-out lines is built when the flow reaches it.
    if (const int32_t laidOutEnd = table.GetLine(laidOut)->NextStart; laidOutEnd >= 0 && first >= laidOutEnd) return {};
    const CAEditedLines lines{LineAtPosition(table, laidOut, first), LineAtPosition(table, laidOut, last)};
    for (int32_t n = lines.First; n <= lines.Last; ++n) table.GetLine(n)->Flags |= line_flag::kRelayoutPending;
    if (&area != mainArea_) return lines;
    // The first line of every paper that shows a flagged line, one page after the other.
    for (int32_t page = std::max(FindPageOfLine(&area, lines.First), 0); page <= pageCount_; ++page) {
        const CALayoutPage* record = GetPage(page);
        if (record == nullptr) break;
        if (!record->IsSetUp()) continue;
        if (record->FirstLine > lines.Last) break;
        const int32_t paperFirst = PageRecordFirstLine(PaperToPage(PageToPaper(page)));
        if (CALayoutLine* line = table.GetLine(paperFirst)) line->Flags |= line_flag::kPaperPending;
    }
    return lines;
}

void CALayoutManager::RelayoutEditAt(int32_t position) {
    if (mainArea_ == nullptr) return;
    CALineTable& table = mainArea_->Table();
    const int32_t last = std::min(table.LastLaidOutLine, table.LineCount() - 2);
    if (last < 0) return;
    const int32_t line = LineAtPosition(table, last, position);
    // The line before may take text of the changed one back; the paper of the changed line is
    // laid out too when it is another one.
    const CAEditedLines edited{std::max(line - 1, 0), line};
    // Lines laid out again since the change (for an earlier change in them) wait for nothing:
    // the changes of one step in one line lay it out once.
    constexpr uint32_t kWaiting = line_flag::kTextEdited | line_flag::kRelayoutPending;
    if ((table.GetLine(edited.First)->Flags & kWaiting) == 0 && (table.GetLine(line)->Flags & kWaiting) == 0) return;
    FlagLineForRelayout(*mainArea_, line);
    (void)RecheckPaperOfLine(*mainArea_, edited.First, &edited);
    (void)RecheckPaperOfLine(*mainArea_, line, &edited);
}

void CALayoutManager::NoteTextChanged(CAAreaLayout& area, int32_t position, int32_t count) {
    CALineTable* table = &area.Table();
    if (count == 0) return;
    const int32_t last = std::min(table->LastLaidOutLine, table->LineCount() - 2);
    // The builds kept past the laid-out lines follow a change within the laid-out lines; a change
    // that reaches past them is not marked on its own line, and they go.
    const bool keepsBuilds = &area == mainArea_ && last >= 0 && keptBuilds_.Through > last &&
                             keptBuilds_.TextEnd + count == table->TextEnd() &&
                             int64_t{position} + std::max(-count, 0) < table->GetLine(last)->NextStart;
    if (&area == mainArea_ && !keepsBuilds) ForgetKeptBuilds();
    if (last < 0) return;
    const int32_t line = LineAtPosition(*table, last, position);
    table->ShiftLinePositions(line, position, count);
    // Lines that started inside a removed range go, in one removal (the end mark stays): the
    // re-layout builds their text again.
    if (count < 0) {
        int32_t end = line + 1;
        while (end + 1 < table->LineCount() && table->GetLine(end)->StartPos() < position) ++end;
        const int32_t removed = end > line + 1 ? table->RemoveLines(line + 1, end - 1) : 0;
        if (table->LastLaidOutLine > line)
            table->LastLaidOutLine = std::max(table->LastLaidOutLine - removed, line);
        if (keepsBuilds) keptBuilds_.Through -= removed;
    }
    if (keepsBuilds) keptBuilds_.TextEnd = table->TextEnd();
    table->GetLine(line)->Flags |= line_flag::kTextEdited;
    if (CALayoutCursor* cursor = GetLayoutCursor(area)) cursor->TextChanged();
    // The line before may take text of the changed one back.
    const int32_t from = std::max(line - 1, 0);
    table->GetLine(from)->Flags |= line_flag::kRelayoutPending;
    if (&area != mainArea_) return;
    const CALayoutBoxOnPage at = FindLatestBoxOfLine(&area, from);
    if (at.Box == nullptr) return;
    const int32_t paperFirst = PageRecordFirstLine(PaperToPage(PageToPaper(at.Page)));
    if (CALayoutLine* first = table->GetLine(paperFirst)) first->Flags |= line_flag::kPaperPending;
}

}  // namespace vlk
