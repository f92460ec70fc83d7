// Re-layout of changed lines: the run that rebuilds lines until the layout has caught up with
// the old lines, the insertion and removal of lines where a paragraph grew or shrank, and the
// moving of lines whose text did not change.

#include "control/layout/line_relayout.h"

#include <algorithm>
#include <limits>

#include "control/layout/line_record_queries.h"
#include "control/layout/line_table.h"

namespace vlk {

int32_t CALineRelayout::Bound() const {
    return lineBound_ > 0 ? lineBound_ : table_.TextEnd() + 2;
}

int CALineRelayout::LayoutAll() { return LayoutLines(0, -1); }

int CALineRelayout::TextChanged(int32_t lineIndex, int32_t position, int32_t count) {
    if (count == 0 || count == std::numeric_limits<int32_t>::min()) return 0;
    if (lineIndex < 0 || lineIndex > table_.LineCount() - 2) return 0;
    const int32_t start = table_.GetLine(lineIndex)->StartPos();
    const int32_t nextStart = table_.GetLine(lineIndex + 1)->StartPos();
    if (position < start || position > nextStart) return 0;
    // The text keeps its end unit: inserted units lie before it, and a removal ended at it at
    // the latest.
    const int64_t textEnd = table_.TextEnd();
    if (count > 0 && static_cast<int64_t>(position) + count > textEnd) return 0;
    if (count < 0 && position > textEnd) return 0;

    table_.ShiftLinePositions(lineIndex, position, count);
    // Lines that started inside a removed range now start before it: their text went with the
    // range or now follows the changed line, which the re-layout builds again.
    while (count < 0 && lineIndex + 2 < table_.LineCount() && table_.GetLine(lineIndex + 1)->StartPos() < position) {
        (void)table_.RemoveLines(lineIndex + 1, -1);
        table_.RowsCheckedThrough = 0;
        if (table_.LastLaidOutLine > lineIndex) --table_.LastLaidOutLine;
    }
    return LayoutLines(FindRelayoutStart(lineIndex), lineIndex);
}

int32_t CALineRelayout::FindRelayoutStart(int32_t lineIndex) {
    const CALayoutLine* line = table_.GetLine(lineIndex);
    if (line == nullptr || lineIndex == 0) return std::max(lineIndex, 0);
    // The line before may take text of this one back, unless a box break ended it before a new
    // paragraph.
    constexpr uint32_t kBoxAndParagraph = line_flag::kBoxStart | line_flag::kParagraphStart;
    if (line->Cells || (line->Flags & kBoxAndParagraph) != kBoxAndParagraph) return lineIndex - 1;
    const CALayoutLine* before = table_.GetLine(lineIndex - 1);
    return (before->Flags & (line_flag::kEndsAtCode11 | line_flag::kEndsAtCode13)) ? lineIndex : lineIndex - 1;
}

int CALineRelayout::LayoutLines(int32_t first, int32_t lastChanged) {
    rebuilt_ = 0;
    if (first < 0 || first > table_.LineCount() - 2 || lastChanged < -1) return 0;
    if (lastChanged >= 0) table_.MarkRepaint(first, lastChanged);
    table_.RowsCheckedThrough = std::min(table_.RowsCheckedThrough, first);
    if (first == 0) {
        CALayoutLine& top = *table_.GetLine(0);
        top.Flags |= line_flag::kBoxStart | line_flag::kParagraphStart;
        top.DraftY = 0;
    }
    int32_t netLines = 0;
    table_.BeginRowActions();
    for (int32_t s = first;; ++s) {
        if (rebuilt_ >= Bound()) {
            // The next run starts here again.
            table_.GetLine(s)->Flags |= line_flag::kRelayoutPending;
            return 0;
        }
        ++rebuilt_;
        if (s > 0) {
            const CALayoutLine& before = *table_.GetLine(s - 1);
            const int32_t top = before.GetNextLineTop();
            const int32_t draftTop = before.GetNextDraftY();
            CALayoutLine& line = *table_.GetLine(s);
            if (!(line.Flags & line_flag::kBoxStart)) line.Y = top;
            line.DraftY = draftTop;
        }
        CALayoutLine& line = *table_.GetLine(s);
        const int32_t start = line.StartPos();
        const int32_t c = table_.BuildLine(s);
        table_.LastBuildResult = c;
        if (const int32_t again = table_.RunRowAction(s, first); again >= 0) {
            s = again - 1;  // the loop steps on to it
            continue;
        }
        line.Flags &= ~line_flag::kRelayoutPending;
        // The text ends in this line (or, for an empty text, the line stands at its end).
        if (c >= 0 && (c > table_.TextEnd() || start > table_.TextEnd())) {
            Truncate(s);
            table_.LastLaidOutLine = s;
            return 1;
        }
        if (c <= start) {
            // No room for the line, or no progress: the text is cut here until there is room.
            Truncate(s);
            return 0;
        }
        const bool endsParagraph = LineEndsParagraph(line);
        if (lastChanged >= 0 && s >= lastChanged && s + 1 < table_.LineCount()) {
            // The lines after s are old ones whose positions the shift has already moved.
            while (s + 2 < table_.LineCount() && table_.GetLine(s + 2)->StartPos() <= c) {
                (void)table_.RemoveLines(s + 1, -1);
                table_.RowsCheckedThrough = 0;
                --netLines;
            }
            const CALayoutLine& old = *table_.GetLine(s + 1);
            const bool isEndMark = s + 2 == table_.LineCount();
            const bool oldParagraphStart = (old.Flags & line_flag::kParagraphStart) != 0;
            if (!isEndMark && old.StartPos() == c && oldParagraphStart == endsParagraph && old.Depth == table_.LineDepth &&
                !(old.Flags & line_flag::kRelayoutPending)) {
                MoveUnchangedLines(s + 1);
                if (table_.LastLaidOutLine >= 0) table_.LastLaidOutLine += netLines;
                return 1;
            }
            // A paragraph that starts after c keeps its lines: the text before it needs one more.
            if (!isEndMark && old.StartPos() > c && oldParagraphStart) {
                if (table_.InsertLine(s + 1) == nullptr) return 0;
                table_.RowsCheckedThrough = 0;
                ++netLines;
            }
        }
        PrepareNextLine(s, c, endsParagraph);
        if (table_.GetLine(s + 1) == nullptr) return 0;
    }
}

void CALineRelayout::PrepareNextLine(int32_t index, int32_t start, bool paragraphStart) {
    CALayoutLine* next = table_.GetOrAppendNextLine(index);
    if (next == nullptr) return;
    next->Segments.front().StartPos = start;
    next->Depth = table_.LineDepth;
    next->Flags &= ~(line_flag::kLastLine | line_flag::kBoxStart | line_flag::kMovedToNextBox | line_flag::kParagraphStart);
    if (paragraphStart) next->Flags |= line_flag::kParagraphStart;
}

void CALineRelayout::MoveUnchangedLines(int32_t index) {
    for (int32_t i = index; i < table_.LineCount(); ++i) {
        const CALayoutLine& before = *table_.GetLine(i - 1);
        CALayoutLine& line = *table_.GetLine(i);
        // A box's first line stands at the box's top; the draft view runs on through the boxes.
        const int32_t top = (line.Flags & line_flag::kBoxStart) ? line.Y : before.GetNextLineTop();
        const int32_t draftTop = before.GetNextDraftY();
        if (line.Y == top && line.DraftY == draftTop) return;
        line.Y = top;
        line.DraftY = draftTop;
        if (line.RepaintState == 0) line.RepaintState = 1;
    }
}

void CALineRelayout::Truncate(int32_t index) {
    const int32_t before = table_.LineCount();
    (void)table_.TruncateAfter(index);
    // Removed lines may have been table rows: the rows are checked again.
    if (table_.LineCount() < before) table_.RowsCheckedThrough = 0;
}

}  // namespace vlk
