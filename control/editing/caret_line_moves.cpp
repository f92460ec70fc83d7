// The routine of each movement code over the caret's text: stop steps, the ends and middle of a
// line, paragraphs, pages, the text's ends, the jump back and the field steps.
#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

// Movement units of the caret's state word (bits 0x300).
constexpr int32_t kUnitParagraph = 1;
constexpr int32_t kUnitPage = 2;
constexpr int32_t kUnitWord = 3;

// The page-point step codes and the option they step with.
constexpr int32_t kFirstPointStep = 34;
constexpr int32_t kPointStepOption = 4;

int32_t MovementUnit(uint32_t state) { return static_cast<int32_t>((state & caret_state::kMoveUnit) >> 8); }

// The first line of the box that holds a line: the lines before it with the same layout key.
int32_t FirstParaOfBox(CParaCursor& cursor, int32_t line) {
    const CALayoutKey key = cursor.GetParaLayoutKey(line);
    if (key.Kind == 0) return -1;
    while (line > 0) {
        const CALayoutKey before = cursor.GetParaLayoutKey(line - 1);
        if (CParaCursor::SameLayoutKey(&before, &key) == 0) break;
        --line;
    }
    return line;
}

}  // namespace

int32_t CEditCaret::RunMoveRoutine(int32_t code) {
    // Codes 34-37 step the page point (up, down, left, right) whatever the caret's kind; the
    // ruled-line cursor of caret mode 2 takes its own steps, a caret of kind 2 steps its point.
    if (code >= kFirstPointStep && code < kFirstPointStep + 4) {
        return RunPointStep(code - kFirstPointStep, kPointStepOption);
    }
    if (IsRuledCursorOfMode2()) {
        const int32_t result = RunRuledCursorMove(code);
        if (result >= 0) return result;
    } else if (kind_ == caret_kind::kNone) {
        // An object of the caret mode stands for the caret: the arrows step its page point.
        const int32_t result = RunPointStep(code, 0);
        return result >= 0 ? result : NoTarget();
    } else if (kind_ != caret_kind::kText && kind_ != caret_kind::kUnchosen) {
        return NoTarget();
    }
    if (!SeekCaretPara()) {
        SetError(kErrorNoLineLayout);
        return 0;
    }
    const int32_t unit = MovementUnit(state_);
    switch (code) {
        case 0:
            if (unit == kUnitParagraph) {
                const int32_t q = PrevUsablePara(position_.Line);
                if (q < 0 || GetCursor().SeekPara(q) < 0) return NoTarget();
                return MoveTo(0, GetCursor().GetGroupFirstPara(), -1, -1, 0, 0);
            }
            return unit == kUnitPage ? MovePageEdge(false) : MoveVertical(false);
        case 1:
            if (unit == kUnitParagraph) {
                const int32_t next = GetCursor().GetGroupLastPara() + 1;
                if (next > GetCursor().GetTable().GetLastParaIndex() || GetCursor().SeekPara(next) < 0) return NoTarget();
                return MoveTo(GetCursor().GetLastLineIndex(), GetCursor().GetGroupLastPara(), -1, -1, 0, 1);
            }
            return unit == kUnitPage ? MovePageEdge(true) : MoveVertical(true);
        case 2: return unit == kUnitWord ? MovePrevWord() : MoveCharStep(false, false);
        case 3: return unit == kUnitWord ? MoveNextWord() : MoveCharStep(true, false);
        case 4: return MoveToTextStart();
        case 5: return MoveToTextEnd();
        case 6: return MoveCellDown();
        case 7: return MoveCellLeft();
        case 8: return MoveCellRight();
        case 9: return MoveToLastLine();
        case 10: return MoveToRowEnd();
        case 11: return MoveToRowStart();
        case 12: return MoveMiddleLine();
        case 13: return MoveToGroupEnd(false);
        case 14: return MoveToGroupStart();
        case 15: return MoveSentenceStart();
        case 16: return MoveSentenceEnd();
        case 17: return JumpBack();
        case 18: return MoveNextParaStart();
        case 19: return GoToPageNumber(position_.Page + 1);
        case 20: return GoToPageNumber(std::max(position_.Page - 1, 0));
        case 21: return MoveNextGroup();
        case 22: return MovePrevGroup();
        case 23: return MoveNextWord();
        case 24: return MovePrevWord();
        case 25: case 41: return MoveFieldStart();
        case 26: return MoveFieldEnd();
        case 27: return MovePageEdge(false);
        case 28: return MovePageEdge(true);
        case 29: return MoveKeisenStep(true);
        case 30: return MoveKeisenStep(false);
        case 31: return MoveCharStep(true, false);
        case 32: return MoveCharStep(false, false);
        case 33: return MoveToNextFormField();
        case 38: return MoveToGroupEnd(true);
        case 39: return MoveCharStep(true, true);
        case 40: return MoveCharStep(false, true);
        default: return NoTarget();
    }
}

int32_t CEditCaret::MoveCharStep(bool forward, bool wholeCharacters) {
    CParaCursor& cursor = GetCursor();
    const int32_t line = position_.Line;
    int32_t item = position_.Item;
    if (forward) {
        const int32_t last = cursor.GetLastLineIndex();
        do {
            ++item;
        } while (item < last && (IsItemSkippable(item) || (wholeCharacters && cursor.IsLineContinued(item) != 0)));
        if (item <= last) return MoveTo(item, line, -1, -1, 0, 1);
        // After a line's last item the caret stands at the next line's start (the end of a
        // wrapped line and the start of the next are one place).
        const int32_t next = NextUsablePara(line);
        if (next == line) return NoTarget();
        return MoveTo(0, next, -1, -1, 0, 1);
    }
    if (item > 0) {
        do {
            --item;
        } while (item > 0 && (IsItemSkippable(item) || (wholeCharacters && cursor.IsLineContinued(item) != 0)));
        return MoveTo(item, line, -1, -1, 0, 0);
    }
    const int32_t prev = PrevUsablePara(line);
    if (prev < 0 || prev == line || cursor.SeekPara(prev) < 0) return NoTarget();
    return MoveTo(cursor.GetLastLineIndex(), prev, -1, -1, 0, 0);
}

int32_t CEditCaret::MoveToRowStart() {
    CParaCursor& cursor = GetCursor();
    if (position_.Item == 0 && (state2_ & caret_state2::kFreePosition) == 0) return NoTarget();
    int32_t item = 0;
    if (cursor.IsKeisenPara() != 0) {
        const int32_t last = cursor.GetLastLineIndex();
        int32_t first = 0;
        while (first <= last && cursor.IsLineFlagged400(first) != 0) ++first;
        if (first <= last && first < position_.Item) item = first;
    }
    int32_t columnHalf = -1;
    // The ruled-line cursor reads the target as a half cell.
    if (IsRuledCursorOfMode2()) SplitHalfCell(item, item, columnHalf);
    return MoveTo(item, position_.Line, columnHalf, -1, 0, 0);
}

int32_t CEditCaret::MoveToRowEnd() {
    const int32_t end = GetCursor().GetLastLineIndex();
    if (position_.Item >= end && (state2_ & caret_state2::kFreePosition) == 0) return NoTarget();
    return MoveTo(end, position_.Line, -1, -1, 0, 0);
}

int32_t CEditCaret::MoveToLastLine() {
    const int32_t last = GetCursor().GetLastLineIndex();
    if (position_.Item == last && (state2_ & caret_state2::kFreePosition) == 0) return NoTarget();
    return MoveTo(last, position_.Line, -1, -1, 0, 0);
}

int32_t CEditCaret::MoveMiddleLine() {
    return MoveTo(GetCursor().GetSpanMidLine(), position_.Line, -1, -1, 0, 0);
}

int32_t CEditCaret::MoveToTextStart() {
    return MoveTo(0, 0, -1, -1, 0, 1);
}

int32_t CEditCaret::MoveToTextEnd() {
    CParaCursor& cursor = GetCursor();
    const int32_t last = cursor.GetTable().GetLastParaIndex();
    if (last < 0 || cursor.SeekPara(last) < 0) return NoTarget();
    return MoveTo(cursor.GetLastLineIndex(), cursor.GetCurrentPara(), -1, -1, 0, 0);
}

int32_t CEditCaret::MoveToGroupStart() {
    return MoveTo(0, GetCursor().GetGroupFirstPara(), -1, -1, 0, 0);
}

int32_t CEditCaret::MoveToGroupEnd(bool oneFurther) {
    CParaCursor& cursor = GetCursor();
    const int32_t line = cursor.GetGroupLastPara();
    if (cursor.SeekPara(line) < 0) return NoTarget();
    const int32_t last = cursor.GetLastLineIndex();
    const int32_t item = oneFurther ? std::min(last + 1, ClampItemToLine(last + 1)) : last;
    return MoveTo(item, line, -1, -1, 0, 1);
}

int32_t CEditCaret::MoveNextGroup() {
    CParaCursor& cursor = GetCursor();
    const int32_t next = cursor.GetGroupLastPara() + 1;
    if (next > cursor.GetTable().GetLastParaIndex()) return NoTarget();
    return MoveTo(0, next, -1, -1, 0, 1);
}

int32_t CEditCaret::MovePrevGroup() {
    CParaCursor& cursor = GetCursor();
    const int32_t first = cursor.GetGroupFirstPara();
    if (first <= 0 || cursor.SeekPara(first - 1) < 0) return 0;
    return MoveTo(0, cursor.GetGroupFirstPara(), -1, -1, 0, 0);
}

int32_t CEditCaret::MoveNextParaStart() {
    const int32_t next = NextUsablePara(position_.Line);
    if (next == position_.Line) return 0;
    return MoveTo(0, next, -1, -1, 0, 1);
}

int32_t CEditCaret::GoToPageNumber(int32_t page) {
    const int32_t line = GetCursor().FirstParaOfPage(page);
    if (line < 0) return NoTarget();
    return MoveTo(0, line, -1, -1, 0, 1);
}

int32_t CEditCaret::MovePageEdge(bool forward) {
    CParaCursor& cursor = GetCursor();
    const int32_t line = forward ? NextUsablePara(position_.Line) : PrevUsablePara(position_.Line);
    if (line < 0 || line == position_.Line || cursor.SeekPara(line) < 0) return NoTarget();
    int32_t target = -1;
    if (position_.TextId == CTextPos::kBodyText) {
        target = forward ? cursor.LastParaOfCurPage() : cursor.FirstParaOfCurPage();
    } else {
        target = forward ? cursor.GetBlockLastPara() : FirstParaOfBox(cursor, line);
    }
    if (target < 0) return NoTarget();
    return MoveTo(0, target, -1, -1, 0, forward ? 1 : 0);
}

int32_t CEditCaret::MoveFieldStart() {
    if (position_.Element == 0) return 0;
    const int32_t index = GetCursor().GetPosInLine(position_.Item, position_.Element - 1, false);
    return MoveToCharIndex(index, 0, 0);
}

int32_t CEditCaret::MoveFieldEnd() {
    if (position_.Element == 0) return 0;
    const int32_t item = GetCursor().NextCaretStopLine(position_.Item, position_.Element - 1) + 1;
    return MoveTo(item, position_.Line, -1, -1, 0, 1);
}

int32_t CEditCaret::JumpBack() {
    if (jumpBack_ == nullptr) return NoTarget();
    const CTextPos target = jumpBack_->snapshot.position;
    const uint16_t textId = position_.TextId;
    position_.TextId = target.TextId;
    const bool selected = target.TextId == textId || GetCursor().SelectText(target.TextId) != 0;
    const int32_t result = selected ? MoveTo(target.Item, target.Line, target.ColumnHalf, target.LineHalf, 0, 1)
                                    : NoTarget();
    // A jump that fails leaves the caret in its own text.
    if (result == 0) {
        position_.TextId = textId;
        static_cast<void>(SeekCaretPara());
    }
    return result;
}

}  // namespace vlk
