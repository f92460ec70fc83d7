// One run of the line flow over the boxes of an area (see line_flow_run.h).

#include "control/layout/pages/line_flow_run.h"

#include <algorithm>
#include <vector>

#include "control/areas/area_geometry.h"
#include "control/layout/line_record_queries.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Flags that say where a line stands; the run gives them anew to the line after a built one.
constexpr uint32_t kPlacementFlags =
    line_flag::kLastLine | line_flag::kBoxStart | line_flag::kMovedToNextBox | line_flag::kParagraphStart;

// Lines that are always built again: their build waits for re-layout or its text changed, or
// it places objects, reads the page or the pagination, or belongs to a ruled-line row.
constexpr uint32_t kAlwaysBuilt = line_flag::kRelayoutPending | line_flag::kTextEdited | line_flag::kObjectLine |
                                  line_flag::kHasPageRef | line_flag::kHasShownText | line_flag::kHasPair8 |
                                  line_flag::kAnchorsPlaced | line_flag::kMarksProcessed | line_flag::kChainedBox |
                                  line_flag::kCellTextPending;

// The most lines put in at once in front of an old paragraph.
constexpr int32_t kMostLinesInsertedAtOnce = 64;

// The text ended in line `last`: it becomes the table's last line.
int FinishText(CALineTable& table, CALayoutCursor& cursor, int32_t last, int32_t& out) {
    (void)table.TruncateAfter(last);  // fails only for a line that does not exist
    table.LastLaidOutLine = last;
    cursor.EndOfText(last);
    out = last + 1;
    return 1;
}

}  // namespace

void CALineFlowRun::KeepUnchangedLines(int32_t first, int32_t last, int32_t keptThrough) {
    keeping_ = true;
    changedFirst_ = first;
    changedLast_ = last;
    keptThrough_ = keptThrough;
}

int CALineFlowRun::Run(int32_t first, int32_t end, int32_t& out) {
    out = first;
    caughtUp_ = false;
    built_ = 0;
    kept_ = 0;
    added_ = 0;
    rowActed_ = false;
    restartedLines_ = 0;
    restartsLeft_ = 0;
    highestRestartFrom_ = -1;
    movedLine_ = -1;
    moves_ = 0;
    CALineTable* table = &area_.Table();
    if (first < 0 || first >= table->LineCount()) return 0;
    const int32_t laidOutAtStart = table->LastLaidOutLine;
    laidOutBefore_ = std::max(laidOutAtStart, keptThrough_);
    // The first line starts where the pagination put it: as its last build began.
    nextChained_ = true;
    cursor_.ClearPageEnded();
    rebuiltForAnchors_ = -1;
    // Readers of the lines (paint, print, hit tests) stand the cursor on the boxes they read:
    // the run starts on the box that holds its first line, never on one a reader left.
    cursor_.ForgetBox();
    table->BeginRowActions();
    for (int32_t s = first;;) {
        // Every line is laid out at most twice (again in the next box after it did not fit),
        // so the run ends even when lines cannot be placed.
        if (built_ + kept_ >= 2 * (int64_t{table->TextEnd()} + 2) + 16 + restartedLines_) {
            table->LastLaidOutLine = s - 1;
            out = s;
            return 0;
        }
        CALayoutLine* line = table->GetLine(s);
        if (line == nullptr) {
            out = s;
            return 0;
        }
        const int32_t start = line->StartPos();
        if (s > 0 && start > table->TextEnd()) {
            // The line before ended the text already.
            (void)table->TruncateAfter(s - 1);
            table->LastLaidOutLine = s - 1;
            out = s;
            return 1;
        }
        cursor_.ExtendBoxTo(s);
        if (cursor_.MoveToLine(area_, s, 1) == 0) {
            table->LastLaidOutLine = s - 1;
            out = s;
            return 0;
        }
        const bool boxStart = s == 0 || cursor_.GetBoxFirstLine() == s;
        if (s == 0) {
            line->Flags |= line_flag::kParagraphStart;
            line->DraftY = 0;
        } else {
            const CALayoutLine& before = *table->GetLine(s - 1);
            line->DraftY = before.GetNextDraftY();
            line->Y = before.GetNextLineTop();
        }
        if (boxStart) {
            line->Flags |= line_flag::kBoxStart;
            line->Y = 0;
        } else {
            line->Flags &= ~line_flag::kBoxStart;
        }
        int32_t next = 0;
        const bool kept = CanKeep(s, *line, nextChained_);
        if (kept) {
            next = Keep(s, *line);
            ++kept_;
        } else {
            cursor_.PrepareLine(start);
            next = table->BuildLine(s);
            ++built_;
        }
        table->LastBuildResult = next;
        if (const int32_t again = table->RunRowAction(s, first); again >= 0) {
            // A row action may put lines in or take them out: builds past the laid-out lines
            // are no longer known to stand where they are counted.
            rowActed_ = true;
            if (keptThrough_ > laidOutAtStart) laidOutBefore_ = std::min(laidOutBefore_, laidOutAtStart);
            s = again;
            continue;
        }
        line->Flags &= ~line_flag::kPaperWaits;
        if (next <= start) {
            table->LastLaidOutLine = s - 1;
            out = s;
            return 0;
        }
        bool pageEnded = false;
        if (!kept) {
            // A column count or a break: the cursor rebuilds the page's columns or ends the page.
            const int acted = cursor_.ActOnObjectLine(*line, s, start, next, line->Y);
            if (acted == 0) {
                if (int32_t again = s; Restart(s, again)) {
                    s = again;
                    continue;
                }
                // The line moves on to the next page (once or twice: at the top of a page an
                // object lets the flow go on), or the page ended after it.
                if (cursor_.NextLine() <= s && MovesAgain(s)) continue;
                pageEnded = true;
            }
        }
        // A line without height (of a hidden paragraph) takes no room: it always fits.
        const bool takesRoom = (line->Flags & line_flag::kNoHeight) == 0;
        if (!boxStart && !pageEnded && takesRoom) {
            const CALayoutRect& room = cursor_.FlowRect();
            const int64_t top = int64_t{room.Top} + line->Y;
            const int64_t bottom = top + line->SpaceBefore + line->Height;
            const CALayoutRect band{room.Left, plat::SaturateInt32(top), room.Right, plat::SaturateInt32(bottom)};
            if (cursor_.CheckLineFits(band) < 0) {
                // The line starts the next box.
                line->Flags |= line_flag::kBoxStart;
                line->Y = 0;
                if (cursor_.PageEnded() && end != kToTextEnd) {
                    table->LastLaidOutLine = s - 1;
                    out = s;
                    return 0;
                }
                continue;
            }
        }
        const int anchors = kept || pageEnded ? 1 : PlaceAnchors(s, *line, next);
        if (anchors == 2) continue;
        if (!kept && !pageEnded && (anchors == 0 || PlaceFootnotes(s, *line, next) == 0) && !boxStart) {
            // A frame anchored in it or the footnote of a reference did not fit: the line starts
            // the next box.
            line->Flags |= line_flag::kBoxStart;
            line->Y = 0;
            if (cursor_.PageEnded() && end != kToTextEnd) {
                table->LastLaidOutLine = s - 1;
                out = s;
                return 0;
            }
            continue;
        }
        // The line stands on its page: the page-reference anchors in it follow it there (a line
        // without items holds no field).
        if (!pageEnded && area_.IsMainArea() && (line->Flags & line_flag::kHasItems) != 0) {
            area_.GetLayoutManager().NotePageReferenceAnchors(area_, start, next, cursor_.Page());
        }
        if (next > table->TextEnd()) return FinishText(*table, cursor_, s, out);
        if (!kept) MatchFollowingLines(s, next);
        if (!PrepareNextLine(s, next, LineEndsParagraph(*line))) {
            table->LastLaidOutLine = s;
            out = s + 1;
            return 0;
        }
        if (!pageEnded && (line->Flags & line_flag::kEndsAtCode11) != 0 && cursor_.EndColumns(s) == 0) {
            // The column section ends: it is balanced from its start, or the next column goes on.
            if (int32_t again = s; Restart(s, again)) {
                s = again;
                continue;
            }
            // The next column takes the line after the break.
            CALayoutLine& following = *table->GetLine(s + 1);
            following.Flags |= line_flag::kBoxStart;
            following.Y = 0;
        } else if (pageEnded ||
                   (takesRoom && (line->Flags & line_flag::kEndsAtCode12) != 0 && cursor_.BreakPage(s))) {
            // The line after a page break starts the next page.
            CALayoutLine& following = *table->GetLine(s + 1);
            following.Flags |= line_flag::kBoxStart;
            following.Y = 0;
            if (end != kToTextEnd) {
                table->LastLaidOutLine = s;
                out = s + 1;
                return 0;
            }
        }
        ++s;
    }
}

bool CALineFlowRun::MovesAgain(int32_t s) {
    if (s != movedLine_) {
        movedLine_ = s;
        moves_ = 0;
    }
    return ++moves_ <= kMovesPerObjectLine;
}

bool CALineFlowRun::Restart(int32_t s, int32_t& line) {
    // Each object line may step the flow back a few times; the lines laid out again are
    // counted into the run's bound.
    if (s > highestRestartFrom_) {
        highestRestartFrom_ = s;
        restartsLeft_ += kRestartsPerObjectLine;
    }
    int32_t to = s;
    if (!cursor_.TakeRestart(to)) return false;
    if (restartsLeft_ <= 0 || to < 0 || to > s + 1) return false;
    --restartsLeft_;
    restartedLines_ += s + 1 - to;
    line = to;
    return true;
}

int CALineFlowRun::PlaceFootnotes(int32_t s, CALayoutLine& line, int32_t next) {
    CALineTable& table = area_.Table();
    if (table.BuiltLineMarks.empty() || !area_.IsMainArea()) return 1;
    // The line is built again whenever it is laid out: its references are placed each time.
    line.Flags |= line_flag::kMarksProcessed;
    const std::vector<CAPendingMark> marks = table.BuiltLineMarks;
    const int32_t start = line.StartPos();
    for (const CAPendingMark& mark : marks) {
        if (mark.Pos < start || mark.Pos >= next) continue;
        if (cursor_.PlaceFootnoteReference(mark.Id, s, mark.Pos) == 0) return 0;
    }
    return 1;
}

int CALineFlowRun::PlaceAnchors(int32_t s, CALayoutLine& line, int32_t next) {
    CALineTable& table = area_.Table();
    std::vector<CAPendingAnchor> anchors;
    if (carriedLine_ == s) anchors = std::move(carriedAnchors_);
    carriedAnchors_.clear();
    carriedLine_ = -1;
    anchors.insert(anchors.end(), table.BuiltLineAnchors.begin(), table.BuiltLineAnchors.end());
    if (anchors.empty()) return 1;
    // The line is built again whenever it is laid out: its frames are placed each time.
    line.Flags |= line_flag::kAnchorsPlaced;
    bool moved = false;
    std::vector<CAPendingAnchor> later;
    if (cursor_.PlaceLineAnchors(table, s, line.Y, anchors, next, moved, later) == 0) return 0;
    if (!later.empty()) {
        // The next line is built, not kept, so that it places them.
        if (CALayoutLine* following = table.GetOrAppendNextLine(s)) following->Flags |= line_flag::kAnchorsPlaced;
        carriedAnchors_ = std::move(later);
        carriedLine_ = s + 1;
    }
    if (!moved || rebuiltForAnchors_ == s) return 1;
    rebuiltForAnchors_ = s;
    return 2;
}

bool CALineFlowRun::PrepareNextLine(int32_t index, int32_t start, bool paragraphStart) {
    CALineTable& table = area_.Table();
    // A line that an earlier layout built (the end mark is none).
    const bool laidOutBefore = index + 2 < table.LineCount();
    CALayoutLine* next = table.GetOrAppendNextLine(index);
    if (next == nullptr) return false;
    nextChained_ = laidOutBefore && next->StartPos() == start &&
                   ((next->Flags & line_flag::kParagraphStart) != 0) == paragraphStart && next->Depth == table.LineDepth;
    caughtUp_ = laidOutBefore && next->StartPos() == start &&
                ((next->Flags & line_flag::kParagraphStart) != 0) == paragraphStart &&
                (next->Flags & line_flag::kPaperWaits) == 0;
    next->Segments.front().StartPos = start;
    next->Depth = table.LineDepth;
    next->Flags &= ~kPlacementFlags;
    if (paragraphStart) next->Flags |= line_flag::kParagraphStart;
    return true;
}

bool CALineFlowRun::CanKeep(int32_t s, const CALayoutLine& line, bool chained) const {
    if (!keeping_ || !chained || (s >= changedFirst_ && s <= changedLast_) || s > laidOutBefore_) return false;
    if ((line.Flags & kAlwaysBuilt) != 0 || line.Cells != nullptr || line.SegmentCount() != 1) return false;
    const int32_t start = line.StartPos();
    if (line.NextStart <= start) return false;
    // Built for lines of the length the current box gives.
    const int32_t length = cursor_.LineLength();
    if (length <= 0 || line.Segments.front().FrameWidth != length) return false;
    // A frame now standing in its band cuts it into other segments.
    CAFreeStretchList stretches;
    const int64_t top = int64_t{line.Y} + line.SpaceBefore;
    if (cursor_.GetLineStretches(plat::SaturateInt32(top), plat::SaturateInt32(top + line.Height), &line, stretches) != 1 ||
        !stretches.Empty()) {
        return false;
    }
    // The line after it keeps the depth its build ended with, unless the text ends in it.
    CALineTable& table = area_.Table();
    if (line.NextStart > table.TextEnd()) return true;
    const CALayoutLine* following = s + 2 < table.LineCount() ? table.GetLine(s + 1) : nullptr;
    return following != nullptr && following->StartPos() == line.NextStart;
}

void CALineFlowRun::MatchFollowingLines(int32_t s, int32_t next) {
    // Only after the changed lines, and where the page's end ends the run: the boxes of later
    // pages still count lines as they stood.
    if (!keeping_ || s < changedLast_ || !cursor_.InLastColumn()) return;
    CALineTable& table = area_.Table();
    const int32_t before = added_;
    // The old lines that now start inside line s go, in one removal.
    int32_t inside = s + 1;
    while (inside + 1 <= laidOutBefore_ && table.GetLine(inside + 1)->StartPos() <= next) ++inside;
    if (inside > s + 1) {
        const int32_t removed = table.RemoveLines(s + 1, inside - 1);
        laidOutBefore_ -= removed;
        added_ -= removed;
    }
    const CALayoutLine* old = s + 1 <= laidOutBefore_ ? table.GetLine(s + 1) : nullptr;
    if (old != nullptr && old->StartPos() > next && (old->Flags & line_flag::kParagraphStart) != 0) {
        // The text up to the old paragraph takes about as many lines as line s's length gives:
        // they go in together, in one move of the later lines. The first follows line s; the
        // others wait at the old paragraph's start, flagged for building, and those the text
        // does not need go with the old lines that start inside the last built line.
        const int32_t oldStart = old->StartPos();
        const int32_t lineUnits = std::max(next - table.GetLine(s)->StartPos(), 1);
        const int32_t count = std::min((oldStart - next + lineUnits - 1) / lineUnits, kMostLinesInsertedAtOnce);
        if (table.InsertLines(s + 1, count) != nullptr) {
            for (int32_t k = 2; k <= count; ++k) {
                CALayoutLine& waiting = *table.GetLine(s + k);
                waiting.Segments.front().StartPos = oldStart;
                waiting.NextStart = oldStart;
                waiting.Flags = line_flag::kRelayoutPending;
            }
            laidOutBefore_ += count;
            added_ += count;
        }
    }
    // The ruled-line rows after s are counted again.
    if (added_ != before) table.RowsCheckedThrough = std::min(table.RowsCheckedThrough, s);
}

int32_t CALineFlowRun::Keep(int32_t s, CALayoutLine& line) {
    CALineTable& table = area_.Table();
    if (line.NextStart <= table.TextEnd()) table.LineDepth = table.GetLine(s + 1)->Depth;
    // As a build leaves it: a line set below its place stands its height higher.
    if (line.SpacingMode == 7) line.Y -= line.Height;
    return line.NextStart;
}

}  // namespace vlk
