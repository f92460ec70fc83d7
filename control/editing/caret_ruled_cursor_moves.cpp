// The steps of the ruled-line cursor of caret mode 2 (caret kind 1): up and down by line halves
// or lines, left and right by column halves or items within the row's reach, the first and last
// positions, each placing the cursor on a half cell.
#include <algorithm>

#include "control/editing/caret_geometry.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

// The ICursor unit codes kept in the state word: 1 by halves, 2 by whole lines or items.
constexpr int32_t kUnitHalves = 1;
constexpr int32_t kUnitWhole = 2;
// The V6 mode whose whole-item steps go by pairs of items.
constexpr int32_t kV6PairSteps = 1;

int32_t LineUnitCode(uint32_t state) { return static_cast<int32_t>((state & caret_state::kKeisenLineUnit) >> 6); }
int32_t ColumnUnitCode(uint32_t state) { return static_cast<int32_t>((state & caret_state::kKeisenColumnUnit) >> 4); }

// Ruled-line operation kinds whose whole-item steps go one item at a time in V6 mode 1.
bool StepsSingleItems(int32_t operationKind) {
    return (operationKind >= 3 && operationKind <= 5) || operationKind == 11;
}

}  // namespace

bool CEditCaret::IsRuledCursorOfMode2() const {
    return kind_ == caret_kind::kRuledLine && mode_ == caret_mode::kRuledLine;
}

int32_t CEditCaret::RunRuledCursorMove(int32_t code) {
    CParaCursor& cursor = GetCursor();
    switch (code) {
        case 0: return KeisenStepUp();
        case 1: return MoveGridVertical(true);
        case 2: return KeisenStepLeft();
        case 3: return MoveGridHorizontal(true);
        case 4: return MoveTo(0, std::max(cursorLimits_[0], 0), 0, 0, 0, 1);
        case 5: {
            const int32_t last = cursor.GetTable().ClampToText(cursorLimits_[1]);
            if (last < 0 || cursor.SeekPara(last) != last) return NoTarget();
            const HalfCell end = SplitHalfCellCoordinate(cursor.GetLastHalfCell());
            return MoveTo(end.Item, last, end.Half, 1, 0, 0);
        }
        default: return -1;
    }
}

int32_t CEditCaret::KeisenStepUp() {
    return MoveGridVertical(false);
}

int32_t CEditCaret::KeisenStepLeft() {
    return MoveGridHorizontal(false);
}

int32_t CEditCaret::MoveGridVertical(bool down) {
    if ((ruleWord_ & caret_rule::kKeepLine) != 0) {
        SetError(caret_error::kMoveRefused);
        return 0;
    }
    const int32_t p = position_.Line;
    const int32_t ownHalf = position_.LineHalf < 0 ? 0 : position_.LineHalf;
    // Down goes from the top half to the bottom half of a line; up the other way.
    const int32_t nearHalf = down ? 0 : 1;
    int32_t line = -1;
    int32_t half = ownHalf;
    const int32_t unit = LineUnitCode(state_);
    if (unit == kUnitHalves && ownHalf == nearHalf) {
        line = p;
        half = 1 - nearHalf;
    } else if ((unit == kUnitHalves || unit == kUnitWhole) && RuleAllowsPath(p, down ? p + 1 : p - 1) != 0) {
        const int32_t q = down ? NextUsablePara(p) : PrevUsablePara(p);
        if (q >= 0 && q != p) {
            line = q;
            half = unit == kUnitHalves ? nearHalf : ownHalf;
        }
    }
    CParaCursor& cursor = GetCursor();
    if (line < 0 || line > cursorLimits_[1] || line < cursorLimits_[0] || cursor.SeekPara(line) != line) {
        static_cast<void>(SeekCaretPara());
        return NoTarget();
    }
    return PlaceRuledCursor(position_.Item, position_.ColumnHalf, half, 0);
}

int32_t CEditCaret::MoveGridHorizontal(bool right) {
    if ((ruleWord_ & caret_rule::kKeepItem) != 0) {
        SetError(caret_error::kMoveRefused);
        return 0;
    }
    const int32_t step = right ? 1 : -1;
    int32_t item = position_.Item;
    int32_t half = position_.ColumnHalf < 0 ? 0 : position_.ColumnHalf;
    // The half a step leaves from when it crosses into the neighbouring item.
    const int32_t farHalf = right ? 1 : 0;
    switch (ColumnUnitCode(state_)) {
        case kUnitHalves:
            if (half == farHalf) item += step;
            half = 1 - half;
            break;
        case kUnitWhole:
            if (v6Mode_ == kV6PairSteps) {
                // From a first half one item, from a second half a pair (a left step undoes a
                // right one).
                item += half == 0 || StepsSingleItems(keisenCursorKind_) ? step : 2 * step;
            } else {
                item += step;
            }
            break;
        default:
            return NoTarget();
    }
    const int64_t coordinate = 2 * static_cast<int64_t>(item) + 1 + half;
    bool reachable = false;
    if (right) {
        const int32_t extra = (state_ & caret_state::kKeisenKind34) != 0 ? 1 : 0;
        const int64_t limit = static_cast<int64_t>(GetGridLimit(position_.Line)) + extra;
        reachable = coordinate <= limit ||
                    ((state_ & (caret_state::kStopLineEdge | caret_state::kKeepStatusLine)) == 0 &&
                     root_.ControllerSite().ExtendRuledCursorReach(position_.Line, static_cast<int32_t>(coordinate)));
    } else {
        reachable = item >= 0 && coordinate >= std::max(cursorLimits_[2], 0);
    }
    if (!reachable || !SeekCaretPara()) return NoTarget();
    return PlaceRuledCursor(item, half, position_.LineHalf, 0);
}

int32_t CEditCaret::GetGridLimit(int32_t line) {
    CParaCursor& cursor = GetCursor();
    if (cursor.SeekPara(line) != line) return -1;
    return std::min(cursor.GetLastHalfCell(), cursorLimits_[3]);
}

}  // namespace vlk
