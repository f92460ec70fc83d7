// The placements that end the caret's moves (to an item and line, to a character index), the
// caret's line cursor and the walks over the lines the caret may enter.
#include <algorithm>

#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_accessor.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// The caret mode of the free-cursor exception.
constexpr int32_t kNoFreeCaretMode = 7;

}  // namespace

// Puts the caret's line cursor on position_.Line and returns true only when the seek ends on that
// line. A false result means the text could not be selected, the line is negative or the cursor
// stopped elsewhere.
bool CEditCaret::SeekCaretPara() {
    CParaCursor& cursor = GetCursor();
    CTextStore* store = nullptr;
    const CTextAccessor* accessor = cursor.GetTextAccessor();
    // The cursor's text is kept while its area lives: a chain of boxes laid out anew gets new ones.
    const bool holdsText = accessor != nullptr && cursor.HoldsLiveArea() && root_.GetTextStores() != nullptr &&
                           root_.GetTextStores()->GetStore(position_.TextId, store) && accessor->GetTextStore() == store;
    if (!holdsText && cursor.SelectText(position_.TextId) == 0) return false;
    return position_.Line >= 0 && cursor.SeekPara(position_.Line) == position_.Line;
}

// Returns n itself when no line below can be entered, which MoveVertical takes as no target.
int32_t CEditCaret::NextUsablePara(int32_t n) {
    // Lines past the laid-out part are laid out as the walk reaches them.
    CParaTable& table = GetCursor().GetTable();
    for (int32_t m = n + 1; table.EnsurePara(m) != 0; ++m) {
        const int32_t status = ParaStatus(n, m);
        if (status == 1) return m;
        // Status -1 (a skipped line or one the rule forbids) ends the walk, while status 0 (a line
        // not shown) is passed over.
        if (status == -1) return n;
    }
    return n;
}

// Only status 1 ends this walk early. With nothing usable above, the result is -1, but for n below
// 1 it is 0; MoveVertical refuses both, the 0 because it equals the caret's own line.
int32_t CEditCaret::PrevUsablePara(int32_t n) {
    if (n < 1) return 0;
    for (int32_t m = n - 1; m >= 0; --m) {
        if (ParaStatus(n, m) == 1) return m;
    }
    return -1;
}

int32_t CEditCaret::NoTarget() {
    SetError(caret_error::kPlacementRefused);
    return 0;
}

// Wraps MoveToWithin so that the caret is hidden and shown once around the whole placement; a
// frozen caret gets neither call. An exception drops the movement rule, so that it does not bind
// the next move.
int32_t CEditCaret::MoveTo(int32_t item, int32_t line, int32_t columnHalf, int32_t lineHalf, int32_t mode,
                           int32_t direction) {
    state2_ &= ~caret_state2::kFreePosition;
    state2_ |= caret_state2::kPlacing;
    // Closed on every way out: an open bracket would keep the caches past the placement.
    const CEditBracket caretWork(&root_);
    const bool frozen = (state_ & caret_state::kFrozen) != 0;
    if (!frozen) HideCaret();
    int32_t result = 0;
    try {
        result = MoveToWithin(item, line, columnHalf, lineHalf, mode, direction);
    } catch (const plat::CException&) {
        ruleWord_ = 0;
        state2_ &= ~caret_state2::kPlacing;
        throw;
    }
    if (!frozen) ShowCaret();
    state2_ &= ~caret_state2::kPlacing;
    return result;
}

// An argument of -1 keeps what the caret has: its line, its half cells or, for the item, the
// remembered x. The rule bits kKeepLine and kKeepItem force the same whatever was passed.
int32_t CEditCaret::MoveToWithin(int32_t item, int32_t line, int32_t columnHalf, int32_t lineHalf, int32_t mode,
                                 int32_t direction) {
    if (lineHalf == -1) lineHalf = position_.LineHalf;
    if (columnHalf == -1) columnHalf = position_.ColumnHalf;
    if (line == -1 || (ruleWord_ & caret_rule::kKeepLine) != 0) {
        line = position_.Line;
        lineHalf = position_.LineHalf;
    }
    SeekCaretPara();
    // A line past the laid-out part is laid out first; a line beyond the text's last (the
    // layout's line after the end) is the last line.
    CParaTable& table = GetCursor().GetTable();
    if (line > table.GetLastParaIndex()) static_cast<void>(table.EnsurePara(line));
    line = std::min(line, std::max(table.GetLastParaIndex(), 0));
    // The second test fails only when the caret's own line is negative or skipped. In that case
    // the rule does not hold the caret there, and the search below may still find it a line.
    if (RuleAllowsPath(position_.Line, line) == 0 && RuleAllowsPath(position_.Line, position_.Line) != 0) return NoTarget();
    const int32_t target = FindUsablePara(position_.Line, line, direction != 0);
    // The requested item belonged to another line, so the caret goes to the start of the
    // substitute. An item of -1 stays, because it is still to be found from the remembered x.
    if (target != line && item != -1) item = 0;
    CParaCursor& cursor = GetCursor();
    if (target < 0 || cursor.SeekPara(target) < 0) return NoTarget();
    const bool ruledCursor = IsRuledCursorOfMode2();
    if (item == -1 || (ruleWord_ & caret_rule::kKeepItem) != 0) {
        item = cursor.ClampLine(rememberedX_, 0);
        columnHalf = position_.ColumnHalf;
        if (ruledCursor) SplitHalfCell(item, item, columnHalf);
    }
    if (ruledCursor) {
        // The ruled-line cursor stays within the line's half cells.
        const int32_t last = cursor.GetLastHalfCell();
        // A cell's coordinate is 2 * item + 1, plus 1 for its second half. Item 3 with half 1
        // gives 8; if the line's last half cell is 7, the cursor is pulled back to 7. The 64-bit
        // product keeps a huge item from overflowing.
        if (last < 2 * static_cast<int64_t>(item) + 1 + std::max(columnHalf, 0)) SplitHalfCell(last, item, columnHalf);
        return PlaceRuledCursor(item, columnHalf, lineHalf, mode);
    }
    item = HasRange() ? ClampItemToLine(item) : std::min(item, cursor.GetLastLineIndex());
    position_.ColumnHalf = columnHalf;
    position_.LineHalf = lineHalf;
    return PlaceOnLine(item, mode, false);
}

// An index of -1 places nothing and returns 0 without setting an error, unlike the refusals that
// go through NoTarget.
int32_t CEditCaret::MoveToCharIndex(int32_t index, int32_t mode, int32_t direction) {
    state2_ &= ~caret_state2::kFreePosition;
    state2_ |= caret_state2::kPlacing;
    const bool frozen = (state_ & caret_state::kFrozen) != 0;
    if (!frozen) HideCaret();
    const int32_t result = index == -1 ? 0 : PlaceAtCharIndex(index, mode, direction);
    if (!frozen) ShowCaret();
    state2_ &= ~caret_state2::kPlacing;
    return result;
}

int32_t CEditCaret::PlaceAtCharIndex(int32_t index, int32_t mode, int32_t direction) {
    SeekCaretPara();
    CParaCursor& cursor = GetCursor();
    const int32_t held = cursor.SeekCharIndex(index);
    if (held < 0) return NoTarget();
    // An index inside an in-text item (one element over several units) moves to its end.
    const int32_t inner = cursor.FindLine(index, false, false);
    if (inner >= 0 && cursor.GetLineItemCount(inner) <= 1) {
        const int32_t start = cursor.GetPosInLine(inner, 0, false);
        const int32_t end = cursor.GetPosInLine(inner, -1, false);
        // With an element over units 10 to 13, index 11 or 12 becomes 13, while 10 and 13 stay as
        // they are.
        if (start >= 0 && start < index && index < end) index = end;
    }
    int32_t target = held;
    // An index beyond the last place the caret can take on this line belongs to the start of the
    // next one.
    if (index > GetLastCaretIndex()) target = held + 1;
    target = FindUsablePara(target, target, direction != 0);
    const int32_t reached = cursor.SeekPara(target);
    if (reached < 0) return NoTarget();
    int32_t item = 0;
    if (reached == target && index != cursor.GetParaStart()) {
        item = ItemAtCharIndex(index);
        // No item holds the index. The caret takes the line's last item if the search stayed on
        // the held line or went up, and the first item if it went down: held 4 and reached 5 gives
        // item 0.
        if (item < 0) item = held >= reached ? std::max(cursor.GetLastLine(false), 0) : 0;
    }
    return PlaceOnLine(item, mode, false);
}

// The frozen bit keeps MoveToCharIndex from hiding and showing the caret. The bit's earlier value
// is put back, so a caller that had already frozen the caret keeps it frozen.
int32_t CEditCaret::MoveToCharIndexQuiet(int32_t index) {
    const uint32_t frozen = state_ & caret_state::kFrozen;
    state_ |= caret_state::kFrozen;
    const int32_t result = MoveToCharIndex(index, 2, 0);
    state_ = (state_ & ~caret_state::kFrozen) | frozen;
    return result;
}

// Works on the cursor's current line, so the caller seeks first. If the last item has its stop at
// the end and no range exists, the end of the last item that is not skippable counts; otherwise it
// is start plus length, so 100 and 20 give 120.
int32_t CEditCaret::GetLastCaretIndex() {
    CParaCursor& cursor = GetCursor();
    int32_t n = cursor.GetLastLineIndex();
    int32_t atEnd = 0;
    cursor.FirstStopElement(n, atEnd);
    if (atEnd != 0 && !HasRange()) {
        while (n > 0 && IsItemSkippable(n)) --n;
        const int32_t end = cursor.GetPosInLine(n, -1, false);
        if (end >= 0) return end;
    }
    return cursor.GetParaStart() + cursor.GetParaLength();
}

bool CEditCaret::IsFreeModeActive() const {
    return kind_ == caret_kind::kText && mode_ != kNoFreeCaretMode && (state_ & caret_state::kFreeMode) != 0;
}

int32_t CEditCaret::MoveVertical(bool down) {
    const int32_t p = position_.Line;
    if (RuleAllowsPath(p, down ? p + 1 : p - 1) == 0) return NoTarget();
    state2_ &= ~caret_state2::kFreePosition;
    const int32_t q = down ? NextUsablePara(p) : PrevUsablePara(p);
    if (q < 0 || q == p) return NoTarget();
    return MoveToLineAt(q, p);
}

// Finds the item from the remembered x and places with keepX set, so that a run of vertical moves
// through short lines returns to the same column on a long one.
int32_t CEditCaret::MoveToLineAt(int32_t line, int32_t currentLine) {
    CParaCursor& cursor = GetCursor();
    const bool freeMode = IsFreeModeActive();
    if (freeMode) {
        int32_t isLast = 0;
        cursor.SeekPara(currentLine);
        const bool currentPast = cursor.IsPastEnd(isLast) != 0;
        cursor.SeekPara(line);
        // In free mode the caret may not step from a line before the end onto one past it; a caret
        // already past the end may go on.
        if (!currentPast && cursor.IsPastEnd(isLast) != 0) return NoTarget();
    }
    if (cursor.SeekPara(line) < 0) return NoTarget();
    int32_t item = cursor.ClampLine(rememberedX_, 0);
    const int32_t limit = HasRange() ? ClampItemToLine(item) : std::max(cursor.GetLastLine(true), 0);
    if (item == -1) item = cursor.GetLastLineIndex();
    if (freeMode || HasRange()) item = std::min(item, limit);
    return PlaceOnLine(item, 0, true);
}

}  // namespace vlk
