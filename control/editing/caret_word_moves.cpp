// The caret's word and sentence moves (codes 23, 24, 15, 16, and Left and Right by words): to the
// boundary the text boundary search finds, or in a ruled-line table line from line to line.
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_boundary_search.h"

namespace vlk {

int32_t CEditCaret::CaretCharIndex() {
    CParaCursor& cursor = GetCursor();
    const int32_t index = cursor.GetPosInLine(position_.Item, position_.Element, false);
    return index >= 0 ? index : position_.CharIndex;
}

int32_t CEditCaret::MoveToBoundary(int32_t index, int32_t direction) {
    if (index < 0) return NoTarget();
    return MoveToCharIndex(index, 0, direction);
}

int32_t CEditCaret::MoveNextWord() {
    const int32_t index = CaretCharIndex();
    CTextBoundarySearch search(GetCursor());
    return MoveToBoundary(index < 0 ? -1 : search.NextWordStart(index), 1);
}

int32_t CEditCaret::MovePrevWord() {
    const int32_t index = CaretCharIndex();
    CTextBoundarySearch search(GetCursor());
    // A word start where the caret cannot stand (before an in-text item) places it on at the
    // next stop, which can be where it was: the word before that one is the target then. The
    // word starts of a paragraph are found in one walk, so that a run of such starts is passed
    // in one go.
    std::vector<int32_t> starts;
    int32_t from = index;
    int32_t result = 0;
    while (from > 0 && search.WordStartsBefore(from, starts)) {
        for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
            result = MoveToBoundary(*start, 0);
            if (result == 0 || CaretCharIndex() != index) return result;
        }
        from = starts.front();
    }
    return result != 0 ? result : NoTarget();
}

int32_t CEditCaret::MoveStartOfSentence() {
    CParaCursor& cursor = GetCursor();
    const int32_t line = position_.Line;
    if (cursor.IsKeisenPara() != 0) {
        // Table lines: to the line's start (from there to the previous line's), across into the
        // last line of a table paragraph before.
        const int32_t first = cursor.GetGroupFirstPara();
        if (position_.Item > 0 && line > first) return MoveTo(0, line, -1, -1, 0, 0);
        if (line > first || (line > 0 && cursor.GetTable().IsKeisenPara(line - 1) != 0)) {
            return MoveTo(0, line - 1, -1, -1, 0, 0);
        }
    }
    const int32_t index = CaretCharIndex();
    CTextBoundarySearch search(cursor);
    const int32_t target = index < 0 ? -1 : search.PrevSentenceStart(index);
    return MoveToBoundary(target, 0);
}

int32_t CEditCaret::MoveEndOfSentence() {
    CParaCursor& cursor = GetCursor();
    const int32_t line = position_.Line;
    if (cursor.IsKeisenPara() != 0) {
        // Table lines: to the line's last item (from there to the next line's), across into the
        // first line of a table paragraph after.
        const int32_t last = cursor.GetGroupLastPara();
        if (line < last && position_.Item < cursor.GetLastLineIndex()) {
            return MoveTo(cursor.GetLastLineIndex(), line, -1, -1, 0, 1);
        }
        if (line < last || cursor.GetTable().IsKeisenPara(line + 1) != 0) {
            if (cursor.SeekPara(line + 1) != line + 1) return NoTarget();
            return MoveTo(cursor.GetLastLineIndex(), line + 1, -1, -1, 0, 1);
        }
    }
    const int32_t index = CaretCharIndex();
    CTextBoundarySearch search(cursor);
    const int32_t target = index < 0 ? -1 : search.NextSentenceStart(index);
    return MoveToBoundary(target, 1);
}

}  // namespace vlk
