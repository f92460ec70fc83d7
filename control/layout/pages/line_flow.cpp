// The flow step of the layout manager: from which line an area's lines are laid out again,
// into which boxes, and the cursors that place them.

#include <algorithm>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/line_flow_run.h"

namespace vlk {

void CALayoutManager::CursorDelete::operator()(CALayoutCursor* cursor) const { delete cursor; }

CALayoutCursor* CALayoutManager::GetLayoutCursor(CAAreaLayout& area) {
    for (auto cursor = cursors_.begin(); cursor != cursors_.end(); ++cursor) {
        if (&(*cursor)->Area() != &area) continue;
        if (area.Table().LayoutCursor == cursor->get()) return cursor->get();
        // The cursor of an area that went before this one took its place.
        cursors_.erase(cursor);
        break;
    }
    std::unique_ptr<CALayoutCursor, CursorDelete> made(new (std::nothrow) CALayoutCursor(*this, area));
    if (made == nullptr) return nullptr;
    try {
        cursors_.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    CALayoutCursor* cursor = cursors_.back().get();
    area.Table().LayoutCursor = cursor;
    area.BindCursor(cursor);
    return cursor;
}

void CALayoutManager::ForgetCursorsIn(const CALayoutObject& subtree) {
    for (const auto& cursor : cursors_) {
        for (const CALayoutObject* box = cursor->Box(); box != nullptr; box = box->GetParent()) {
            if (box != &subtree) continue;
            cursor->ForgetBox();
            break;
        }
    }
}

int CALayoutManager::IsMainTextComplete() const {
    if (mainArea_ == nullptr) return 0;
    const CALineTable* table = &mainArea_->Table();
    const int32_t last = table->LastLaidOutLine;
    if (last < 0 || last != table->LineCount() - 2) return 0;
    return (table->Lines[static_cast<size_t>(last)]->Flags & line_flag::kLastLine) != 0 ? 1 : 0;
}

int32_t CALayoutManager::KeepTogetherStart(CAAreaLayout& area, const CALayoutObject& box) {
    const int32_t first = box.GetFirstLine();
    CALineTable& table = area.Table();
    if (first <= 0 || first > table.LastLaidOutLine || box.GetPrev() != nullptr) return first;
    const CALayoutObject* before = FindLatestBoxOfLine(&area, first - 1).Box;
    const CALayoutLine* last = table.GetLine(first - 1);
    const CALayoutLine* line = table.GetLine(first);
    if (before == nullptr || last == nullptr || line == nullptr || before->GetStyle() != box.GetStyle() ||
        before->GetColumnCount() != box.GetColumnCount() || (last->Flags & line_flag::kEndsAtCode12) != 0) {
        return first;
    }
    // The box before has room for both lines: it takes its last line again with this one.
    const int64_t needed = int64_t{last->Y} + last->GetAdvance() + line->GetAdvance() + 1;
    return needed < int64_t{before->GetBlockExtent()} + 1 ? first - 1 : first;
}

void CALayoutManager::NoteFlowRange(const CALayoutKey& key, const CAAreaLayout& area, int32_t from, int32_t to) {
    // Laid out to its end: to the line before the terminal line, which is never laid out.
    const CALineTable& table = area.Table();
    const int32_t laidOut = table.LastLaidOutLine;
    if (laidOut == table.LineCount() - 2 && from >= laidOut) return;
    CUndoJournal* journal = owner_.GetUndoJournal();
    if (journal == nullptr) return;
    CUndoPosition position;
    position.words = CAFlowRecord{key, from, to}.ToWords();
    static_cast<void>(journal->SavePosition(position));  // always 1: kept, or nothing to record
}

int CALayoutManager::FlowStep(CAAreaLayout& area, int32_t line, int32_t end, int32_t& out) {
    out = line;
    CALayoutBoxOnPage at = FindLatestBoxOfLine(&area, line);
    if (at.Box == nullptr) return 1;
    CALayoutCursor* cursor = GetLayoutCursor(area);
    if (cursor == nullptr) return 0;
    placementIndex_ = -1;
    placementMode_ = 0;
    // The footnote count of the document is compared here once footnotes are placed.
    int32_t from = line;
    if (at.Box->Kind() == layout_kind::kBody) {
        if (line == 0) {
            // Flowing from the first line lays the pagination out again from its start.
            currentStyle_ = 0;
            columnIndex_ = 0;
            nextLine_ = 0;
            SetFlowPage(0);
            if (StartPaper(0, 0) == 0) return 0;
            at = FindLatestBoxOfLine(&area, 0);
            if (at.Box == nullptr) return 1;
        } else {
            // Lines are placed from the top of the box that holds the line.
            from = KeepTogetherStart(area, *at.Box);
        }
        const int32_t atPaper = PageToPaper(at.Page);
        if (CALayoutPaper* paper = GetPaper(atPaper)) {
            if (from == 0) {
                paper->BreakState = paper->BreakValue = 0;
                NotePapersChanged(atPaper);
            }
            breakState_ = paper->BreakState;
            breakValue_ = paper->BreakValue;
        }
    }
    flowBox_ = at.Box;
    flowPage_ = at.Page;
    flowArea_ = &area;
    flowStartLine_ = line;
    flowKey_ = at.Box->GetKey();
    restartCode_ = 0;
    restartRequest_ = 0;
    passCounter_ = 0;
    pendingValue_ = 0;
    restartLine_ = restartMark_ = from;
    retryPosition_ = -1;
    NoteFlowRange(flowKey_, area, from, end);
    // The page keeps the footnotes whose references stand before the first line laid out.
    if (at.Box->Kind() == layout_kind::kBody && HasFootnoteBlock(at.Page) != 0) {
        (void)RestackFootnotesAt(at.Page, from);
    }
    // Anchored frames would ask for further passes from restartLine_ here.
    CALineFlowRun run(area, *cursor);
    const bool keeping = HasKeptBuilds(area);
    // The laid-out lines are built as always; only the builds kept past them are placed again.
    if (keeping) run.KeepUnchangedLines(0, area.Table().LastLaidOutLine, keptBuilds_.Through);
    const int result = run.Run(from, end, out);
    flowCounters_.LinesBuilt += run.LinesBuilt();
    // What the run reached: the line it stopped at, or the end of the text once it took the
    // area's last line.
    NoteFlowRange(flowKey_, area, from, out >= area.Table().LineCount() - 2 ? -1 : out);
    if (keeping) KeepBuildsPast(CAEditedLines{}, run.KeptThrough());
    return result;
}

void CALayoutManager::KeepBuildsPast(const CAEditedLines& changed, int32_t through) {
    ForgetKeptBuilds();
    if (mainArea_ == nullptr) return;
    CALineTable& table = mainArea_->Table();
    keptBuilds_ = CAKeptBuilds{through, table.TextEnd()};
    if (!HasKeptBuilds(*mainArea_)) {
        ForgetKeptBuilds();
        return;
    }
    // Changed lines the run did not reach are built when the flow reaches them.
    for (int32_t n = std::max(changed.First, table.LastLaidOutLine + 1); n <= std::min(changed.Last, through); ++n) {
        table.GetLine(n)->Flags |= line_flag::kRelayoutPending;
    }
}

bool CALayoutManager::HasKeptBuilds(const CAAreaLayout& area) const {
    const CALineTable& table = area.Table();
    return &area == mainArea_ && keptBuilds_.Through > table.LastLaidOutLine &&
           keptBuilds_.Through < table.LineCount() - 1 && keptBuilds_.TextEnd == table.TextEnd();
}

int CALayoutManager::FlowStepAndRefresh(CAAreaLayout& area, int32_t line, int32_t end, int32_t& out) {
    const int result = FlowStep(area, line, end, out);
    flowFlags_ = 0;
    // The ruled-line boxes of the box holding the line would be rebuilt here.
    return result;
}

}  // namespace vlk
