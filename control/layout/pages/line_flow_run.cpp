// One run of the line flow over the boxes of an area (see line_flow_run.h).

#include "control/layout/pages/line_flow_run.h"

#include "control/areas/area_geometry.h"
#include "control/layout/line_record_queries.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_cursor.h"

namespace vlk {

namespace {

// Flags that say where a line stands; the run gives them anew to the line after a built one.
constexpr uint32_t kPlacementFlags =
    line_flag::kLastLine | line_flag::kBoxStart | line_flag::kMovedToNextBox | line_flag::kParagraphStart;

// The text ended in line `last`: it becomes the table's last line.
int FinishText(CALineTable& table, CALayoutCursor& cursor, int32_t last, int32_t& out) {
    (void)table.TruncateAfter(last);  // fails only for a line that does not exist
    table.LastLaidOutLine = last;
    cursor.EndOfText(last);
    out = last + 1;
    return 1;
}

}  // namespace

int CALineFlowRun::Run(int32_t first, int32_t end, int32_t& out) {
    out = first;
    caughtUp_ = false;
    built_ = 0;
    CALineTable* table = &area_.Table();
    if (first < 0 || first >= table->LineCount()) return 0;
    cursor_.ClearPageEnded();
    // Readers of the lines (paint, print, hit tests) stand the cursor on the boxes they read:
    // the run starts on the box that holds its first line, never on one a reader left.
    cursor_.ForgetBox();
    table->BeginRowActions();
    for (int32_t s = first;;) {
        // Every line is built at most twice (again in the next box after it did not fit), so
        // the run ends even when lines cannot be placed.
        if (built_ >= 2 * (int64_t{table->TextEnd()} + 2) + 16) {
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
        cursor_.PrepareLine(start);
        const int32_t next = table->BuildLine(s);
        ++built_;
        table->LastBuildResult = next;
        if (const int32_t again = table->RunRowAction(s, first); again >= 0) {
            s = again;
            continue;
        }
        line->Flags &= ~line_flag::kRelayoutPending;
        if (next <= start) {
            table->LastLaidOutLine = s - 1;
            out = s;
            return 0;
        }
        if (!boxStart) {
            const CALayoutRect& room = cursor_.FlowRect();
            const int64_t top = int64_t{room.Top} + line->Y;
            const int64_t bottom = top + line->SpaceBefore + line->Height;
            const CALayoutRect band{room.Left, ClampToInt32(top), room.Right, ClampToInt32(bottom)};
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
        if (next > table->TextEnd()) return FinishText(*table, cursor_, s, out);
        if (!PrepareNextLine(s, next, LineEndsParagraph(*line))) {
            table->LastLaidOutLine = s;
            out = s + 1;
            return 0;
        }
        if ((line->Flags & line_flag::kEndsAtCode12) != 0 && cursor_.BreakPage(s)) {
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

bool CALineFlowRun::PrepareNextLine(int32_t index, int32_t start, bool paragraphStart) {
    CALineTable& table = area_.Table();
    // A line that an earlier layout built (the end mark is none).
    const bool laidOutBefore = index + 2 < table.LineCount();
    CALayoutLine* next = table.GetOrAppendNextLine(index);
    if (next == nullptr) return false;
    caughtUp_ = laidOutBefore && next->StartPos() == start &&
                ((next->Flags & line_flag::kParagraphStart) != 0) == paragraphStart &&
                (next->Flags & line_flag::kRelayoutPending) == 0;
    next->Segments.front().StartPos = start;
    next->Depth = table.LineDepth;
    next->Flags &= ~kPlacementFlags;
    if (paragraphStart) next->Flags |= line_flag::kParagraphStart;
    return true;
}

}  // namespace vlk
