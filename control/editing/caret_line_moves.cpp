// The routine of each movement code over the caret's text: stop steps, the ends and middle of a
// line, paragraphs, pages, the text's ends, the jump back and the field steps.
#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/textstore/text_accessor.h"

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
            return unit == kUnitPage ? MoveSegmentEdge(false) : MoveVertical(false);
        case 1:
            if (unit == kUnitParagraph) {
                const int32_t next = GetCursor().GetGroupLastPara() + 1;
                if (GetCursor().GetTable().EnsurePara(next) == 0 || GetCursor().SeekPara(next) < 0) return NoTarget();
                return MoveTo(GetCursor().GetLastLineIndex(), GetCursor().GetGroupLastPara(), -1, -1, 0, 1);
            }
            return unit == kUnitPage ? MoveSegmentEdge(true) : MoveVertical(true);
        case 2: return unit == kUnitWord ? MovePrevWord() : StepLeft();
        case 3: return unit == kUnitWord ? MoveNextWord() : StepRight();
        case 4: return MoveToTextStart();
        case 5: return MoveToTextEnd();
        case 6: return MoveDownCell();
        case 7: return MoveLeftCell();
        case 8: return MoveRightCell();
        case 9: return MoveBottomOfLine(true);
        case 10: return MoveEndOfLine();
        case 11: return MoveToRowStart();
        case 12: return MoveCenterOfLine();
        case 13: return MoveEndOfParagraph(false);
        case 14: return MoveStartOfParagraph();
        case 15: return MoveStartOfSentence();
        case 16: return MoveEndOfSentence();
        case 17: return JumpBack();
        case 18: return MoveStartOfNextLine();
        case 19: return MoveNextPage();
        case 20: return MovePrevPage();
        case 21: return MoveNextParagraph();
        case 22: return MovePrevParagraph();
        case 23: return MoveNextWord();
        case 24: return MovePrevWord();
        case 25: case 41: return MoveStartOfField();
        case 26: return MoveEndOfField();
        case 27: return MoveSegmentStart();
        case 28: return MoveSegmentEnd();
        case 29: return MoveRightKeisen();
        case 30: return MoveLeftKeisen();
        case 31: return NextLetter(0);
        case 32: return PrevLetter(0);
        case 33: return JumpFieldLineEnd();
        case 38: return MoveEndOfParagraph(true);
        case 39: return NextLetter(1);
        case 40: return PrevLetter(1);
        default: return NoTarget();
    }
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

int32_t CEditCaret::MoveEndOfLine() {
    return MoveBottomOfLine(false);
}

int32_t CEditCaret::MoveBottomOfLine(bool skipBlanks) {
    CParaCursor& cursor = GetCursor();
    int32_t end = cursor.GetLastLineIndex();
    if (skipBlanks && cursor.IsKeisenPara() != 0) {
        // Trailing blanks of a table line are passed while the target stays beyond the caret.
        CTextAccessor* text = cursor.GetTextAccessor();
        while (text != nullptr && end - 1 > position_.Item) {
            const int32_t index = cursor.GetPosInLine(end - 1, 0, false);
            const char16_t unit = index >= 0 ? text->GetChar(index) : u'x';
            if (unit != u' ' && unit != u'\u3000') break;
            --end;
        }
    }
    if (skipBlanks && currentRange_ != nullptr && currentRange_->GetEndPos().Line == position_.Line) {
        end = std::min(end, currentRange_->GetEndPos().Item);
    }
    const bool there = position_.Item >= end && (state2_ & caret_state2::kFreePosition) == 0;
    if (there && (state_ & caret_state::kStopLineEdge) == 0) return NoTarget();
    return MoveTo(end, position_.Line, -1, -1, 0, 0);
}

int32_t CEditCaret::MoveCenterOfLine() {
    return MoveTo(GetCursor().GetSpanMidLine(), position_.Line, -1, -1, 0, 0);
}

int32_t CEditCaret::MoveToTextStart() {
    return MoveTo(0, 0, -1, -1, 0, 1);
}

int32_t CEditCaret::MoveToTextEnd() {
    CParaCursor& cursor = GetCursor();
    const int32_t last = cursor.GetTable().GetTextLastPara();
    if (last < 0 || cursor.SeekPara(last) < 0) return NoTarget();
    return MoveTo(cursor.GetLastLineIndex(), cursor.GetCurrentPara(), -1, -1, 0, 0);
}

int32_t CEditCaret::MoveStartOfParagraph() {
    return MoveTo(0, GetCursor().GetGroupFirstPara(), -1, -1, 0, 0);
}

int32_t CEditCaret::MoveEndOfParagraph(bool oneFurther) {
    CParaCursor& cursor = GetCursor();
    const int32_t line = cursor.GetGroupLastPara();
    if (cursor.SeekPara(line) < 0) return NoTarget();
    const int32_t last = cursor.GetLastLineIndex();
    const int32_t item = oneFurther ? std::min(last + 1, ClampItemToLine(last + 1)) : last;
    return MoveTo(item, line, -1, -1, 0, 1);
}

int32_t CEditCaret::MoveNextParagraph() {
    CParaCursor& cursor = GetCursor();
    const int32_t next = cursor.GetGroupLastPara() + 1;
    if (cursor.GetTable().EnsurePara(next) == 0) return NoTarget();
    return MoveTo(0, next, -1, -1, 0, 1);
}

int32_t CEditCaret::MovePrevParagraph() {
    CParaCursor& cursor = GetCursor();
    const int32_t first = cursor.GetGroupFirstPara();
    if (first <= 0 || cursor.SeekPara(first - 1) < 0) return 0;
    return MoveTo(0, cursor.GetGroupFirstPara(), -1, -1, 0, 0);
}

int32_t CEditCaret::MoveStartOfNextLine() {
    const int32_t next = NextUsablePara(position_.Line);
    if (next == position_.Line) return 0;
    return MoveTo(0, next, -1, -1, 0, 1);
}

int32_t CEditCaret::MoveNextPage() {
    return JumpToPageKeepingPlace(position_.Page + 1);
}

int32_t CEditCaret::MovePrevPage() {
    return JumpToPageKeepingPlace(std::max(position_.Page - 1, 0));
}

int32_t CEditCaret::JumpToPageKeepingPlace(int32_t page) {
    // Pages are the body text's: another text has no page to go to.
    if (position_.TextId != CTextPos::kBodyText) return NoTarget();
    // The caret keeps its row on the page (Jump's default) and its line.
    return Jump(page, -1, position_.Item, CJumpRecord{});
}

int32_t CEditCaret::MoveSegmentStart() {
    return MoveSegmentEdge(false);
}

int32_t CEditCaret::MoveSegmentEnd() {
    return MoveSegmentEdge(true);
}

int32_t CEditCaret::MoveSegmentEdge(bool forward) {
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

int32_t CEditCaret::MoveStartOfField() {
    if (position_.Element == 0) return 0;
    const int32_t index = GetCursor().GetPosInLine(position_.Item, position_.Element - 1, false);
    return MoveToCharIndex(index, 0, 0);
}

int32_t CEditCaret::MoveEndOfField() {
    if (position_.Element == 0) return 0;
    const int32_t item = GetCursor().NextCaretStopLine(position_.Item, position_.Element - 1) + 1;
    return MoveTo(item, position_.Line, -1, -1, 0, 1);
}

int32_t CEditCaret::JumpBack() {
    if (jumpBack_ == nullptr) return NoTarget();
    const CTextPos target = jumpBack_->snapshot.position;
    // The tile that showed the caret becomes the active one again while the view still has it
    // (nothing when it is the active one already).
    const int32_t tile = jumpBack_->tile;
    if (tile >= 0 && tile != root_.ViewSite().ActiveTile() && root_.ViewSite().ActivateTile(tile)) TrackActiveTile();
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

uint32_t CEditCaret::GoToText(uint16_t textId) {
    if (textId == position_.TextId) return 0;
    const uint16_t own = position_.TextId;
    position_.TextId = textId;
    if (GetCursor().SelectText(textId) == 0) {
        position_.TextId = own;
        static_cast<void>(SeekCaretPara());
        return kNoSuchText;
    }
    // The caret's place at the text's start; a text it cannot stand in leaves it in its own.
    if (MoveTo(0, 0, -1, -1, 0, 1) == 0) {
        position_.TextId = own;
        static_cast<void>(GetCursor().SelectText(own));
        static_cast<void>(SeekCaretPara());
        return kTextNotEnterable;
    }
    return 0;
}

}  // namespace vlk
