// The placements that end the caret's moves (to an item and line, to a character index), the
// caret's line cursor and the walks over the lines the caret may enter.
#include <algorithm>

#include "control/editing/caret_geometry.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/usable_line_search.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Bits of the movement rule word.
constexpr uint16_t kRuleNoBit3Lines = 0x02;
constexpr uint16_t kRuleKeepLine = 0x04;
constexpr uint16_t kRuleKeepItem = 0x08;
constexpr uint16_t kRuleShownLinesOnly = 0x10;
// The caret mode of the free-cursor exception.
constexpr int32_t kNoFreeCaretMode = 7;

}  // namespace

CParaCursor& CEditCaret::Cursor() {
    if (cursor_ == nullptr) {
        cursor_ = std::make_unique<CParaCursor>(root_.GetLayoutState());
        cursorText_ = CTextPos::kBodyText;
    }
    return *cursor_;
}

bool CEditCaret::SeekCaretPara() {
    CParaCursor& cursor = Cursor();
    if (cursorText_ != position_.TextId) {
        if (cursor.SelectText(position_.TextId) == 0) return false;
        cursorText_ = position_.TextId;
    }
    return position_.Line >= 0 && cursor.SeekPara(position_.Line) == position_.Line;
}

bool CEditCaret::RangeSetUp() const {
    return (currentRange_ != nullptr && currentRange_->GetState() == CRangeUnit::kSetUp) || HasRange();
}

bool CEditCaret::RuleAllowsStep(int32_t from, int32_t to) {
    CParaTable& table = Cursor().GetTable();
    if (to < 0 || table.IsSkipped(to) != 0) return false;
    if (from == to || ruleWord_ == 0) return true;
    const int32_t step = to > from ? 1 : -1;
    for (int32_t m = from + step;; m += step) {
        if ((ruleWord_ & kRuleShownLinesOnly) != 0 && table.IsShown(m, root_.IsDraftView()) == 0) return false;
        if ((ruleWord_ & kRuleNoBit3Lines) != 0 && table.TestParaBit3(m) != 0) return false;
        if (m == to) return true;
    }
}

int32_t CEditCaret::LineStatus(int32_t from, int32_t m) {
    CParaTable& table = Cursor().GetTable();
    if (m < 0) return 0;
    if (table.IsSkipped(m) != 0) return -1;
    if (table.IsShown(m, root_.IsDraftView()) == 0) return 0;
    return RuleAllowsStep(from, m) ? 1 : -1;
}

int32_t CEditCaret::FindEnterablePara(int32_t from, int32_t n, bool forwardFirst) {
    const int32_t last = Cursor().GetTable().GetLastParaIndex();
    return FindUsableLine(from, n, forwardFirst, last, [this, from](int32_t m) { return LineStatus(from, m); });
}

int32_t CEditCaret::NextUsablePara(int32_t n) {
    const int32_t last = Cursor().GetTable().GetLastParaIndex();
    for (int32_t m = n + 1; m <= last; ++m) {
        const int32_t status = LineStatus(n, m);
        if (status == 1) return m;
        if (status == -1) return n;
    }
    return n;
}

int32_t CEditCaret::PrevUsablePara(int32_t n) {
    if (n < 1) return 0;
    for (int32_t m = n - 1; m >= 0; --m) {
        if (LineStatus(n, m) == 1) return m;
    }
    return -1;
}

bool CEditCaret::IsItemSkippable(int32_t item) {
    CParaCursor& cursor = Cursor();
    return cursor.IsItemOnlyLine(item) != 0 || (cursor.IsLineContinued(item) != 0 && cursor.LineHasItems(item) == 0);
}

bool CEditCaret::EndsWithBreak(int32_t line) {
    CParaCursor& cursor = Cursor();
    return cursor.GetGroupLastPara() == line && line < cursor.GetTable().GetLastParaIndex();
}

int32_t CEditCaret::LastStandableItem() {
    CParaCursor& cursor = Cursor();
    const int32_t last = cursor.GetLastLineIndex();
    const int32_t line = cursor.GetCurrentPara();
    // After a break or the text's end mark the caret cannot stand; after a wrapped line's last
    // item it can.
    if (EndsWithBreak(line) || line >= cursor.GetTable().GetLastParaIndex()) return last;
    return last + 1;
}

int32_t CEditCaret::PlaceOnItem(int32_t item, int32_t mode, bool keepX) {
    static_cast<void>(mode);
    CParaCursor& cursor = Cursor();
    const int32_t line = cursor.GetCurrentPara();
    if (line < 0) return NoTarget();
    const int32_t last = cursor.GetLastLineIndex();
    item = std::clamp(item, 0, last + 1);
    int32_t atEnd = 0;
    int32_t element = cursor.FirstStopElement(item, atEnd);
    if (atEnd != 0 && item <= last) {
        while (item < last && IsItemSkippable(item)) ++item;
        element = cursor.FirstStopElement(item, atEnd);
    }
    int32_t index = cursor.GetPosInLine(item, element, true);
    if (index < 0) index = cursor.GetPosInLine(item, -1, true);
    if (index < 0) index = cursor.GetParaStart() + cursor.GetParaLength();
    position_.TextId = cursorText_;
    position_.Line = line;
    position_.Item = item;
    position_.Element = item <= last ? element : 0;
    position_.CharIndex = index;
    position_.Page = cursor.GetParaPage(line);
    layoutKey_ = cursor.GetParaLayoutKey(line);
    state2_ &= ~caret_state2::kStale;
    if (!keepX) {
        CALayoutPoint origin;
        if (cursor.GetLineOrigin(item, origin, false) != 0)
            rememberedX_ = RememberedX(origin.X, item <= last ? cursor.GetLineSize(item).Width : 0);
    }
    return 1;
}

int32_t CEditCaret::NoTarget() {
    SetError(caret_error::kPlacementRefused);
    return 0;
}

int32_t CEditCaret::MoveTo(int32_t item, int32_t line, int32_t columnHalf, int32_t lineHalf, int32_t mode,
                           int32_t direction) {
    state2_ &= ~caret_state2::kFreePosition;
    state2_ |= caret_state2::kPlacing;
    root_.BeginCaretWork();
    const bool frozen = (state_ & caret_state::kFrozen) != 0;
    if (!frozen) HideCaret();
    int32_t result = 0;
    try {
        result = MoveToWithin(item, line, columnHalf, lineHalf, mode, direction);
    } catch (const plat::CException&) {
        ruleWord_ = 0;
        root_.EndCaretWork();
        state2_ &= ~caret_state2::kPlacing;
        throw;
    }
    if (!frozen) ShowCaret();
    root_.EndCaretWork();
    state2_ &= ~caret_state2::kPlacing;
    return result;
}

int32_t CEditCaret::MoveToWithin(int32_t item, int32_t line, int32_t columnHalf, int32_t lineHalf, int32_t mode,
                                 int32_t direction) {
    if (lineHalf == -1) lineHalf = position_.LineHalf;
    if (columnHalf == -1) columnHalf = position_.ColumnHalf;
    if (line == -1 || (ruleWord_ & kRuleKeepLine) != 0) {
        line = position_.Line;
        lineHalf = position_.LineHalf;
    }
    SeekCaretPara();
    if (!RuleAllowsStep(position_.Line, line) && RuleAllowsStep(position_.Line, position_.Line)) return NoTarget();
    const int32_t target = FindEnterablePara(position_.Line, line, direction != 0);
    if (target != line && item != -1) item = 0;
    CParaCursor& cursor = Cursor();
    if (target < 0 || cursor.SeekPara(target) < 0) return NoTarget();
    if (item == -1 || (ruleWord_ & kRuleKeepItem) != 0) {
        item = cursor.ClampLine(rememberedX_, 0);
        columnHalf = position_.ColumnHalf;
    }
    item = RangeSetUp() ? std::min(item, LastStandableItem()) : std::min(item, cursor.GetLastLineIndex());
    position_.ColumnHalf = columnHalf;
    position_.LineHalf = lineHalf;
    return PlaceOnItem(item, mode, false);
}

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
    CParaCursor& cursor = Cursor();
    const int32_t held = cursor.SeekCharIndex(index);
    if (held < 0) return NoTarget();
    // An index inside an in-text item (one element over several units) moves to its end.
    const int32_t inner = cursor.FindLine(index, false, false);
    if (inner >= 0 && cursor.GetLineItemCount(inner) <= 1) {
        const int32_t start = cursor.GetPosInLine(inner, 0, false);
        const int32_t end = cursor.GetPosInLine(inner, -1, false);
        if (start >= 0 && start < index && index < end) index = end;
    }
    int32_t target = held;
    if (index > GetLastCaretIndex()) target = held + 1;
    target = FindEnterablePara(target, target, direction != 0);
    const int32_t reached = cursor.SeekPara(target);
    if (reached < 0) return NoTarget();
    int32_t item = 0;
    if (reached == target && index != cursor.GetParaStart()) {
        item = cursor.FindLine(index, false, false);
        if (item < 0) item = held >= reached ? std::max(cursor.GetLastLine(false), 0) : 0;
    }
    return PlaceOnItem(item, mode, false);
}

int32_t CEditCaret::MoveToCharIndexQuiet(int32_t index) {
    const uint32_t frozen = state_ & caret_state::kFrozen;
    state_ |= caret_state::kFrozen;
    const int32_t result = MoveToCharIndex(index, 2, 0);
    state_ = (state_ & ~caret_state::kFrozen) | frozen;
    return result;
}

int32_t CEditCaret::GetLastCaretIndex() {
    CParaCursor& cursor = Cursor();
    int32_t n = cursor.GetLastLineIndex();
    int32_t atEnd = 0;
    cursor.FirstStopElement(n, atEnd);
    if (atEnd != 0 && !RangeSetUp()) {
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
    if (!RuleAllowsStep(p, down ? p + 1 : p - 1)) return NoTarget();
    state2_ &= ~caret_state2::kFreePosition;
    const int32_t q = down ? NextUsablePara(p) : PrevUsablePara(p);
    if (q < 0 || q == p) return NoTarget();
    return MoveToLineAt(q, p);
}

int32_t CEditCaret::MoveToLineAt(int32_t line, int32_t currentLine) {
    CParaCursor& cursor = Cursor();
    const bool freeMode = IsFreeModeActive();
    if (freeMode) {
        int32_t isLast = 0;
        cursor.SeekPara(currentLine);
        const bool currentPast = cursor.IsPastEnd(isLast) != 0;
        cursor.SeekPara(line);
        if (!currentPast && cursor.IsPastEnd(isLast) != 0) return NoTarget();
    }
    if (cursor.SeekPara(line) < 0) return NoTarget();
    int32_t item = cursor.ClampLine(rememberedX_, 0);
    const int32_t limit = RangeSetUp() ? LastStandableItem() : std::max(cursor.GetLastLine(true), 0);
    if (item == -1) item = cursor.GetLastLineIndex();
    if (freeMode || RangeSetUp()) item = std::min(item, limit);
    return PlaceOnItem(item, 0, true);
}

}  // namespace vlk
