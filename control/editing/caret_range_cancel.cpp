// Cancelling the caret's ranges: the current range dropped, the range list's listed or pending
// ranges taken off, the host told and the command-state flags set for a caret without ranges.
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

namespace {

// Control function mode 4 (range selection) reports a cancel as its own event.
constexpr int32_t kRangeSelectionMode = 4;
constexpr int32_t kCancelEventType = 1;
constexpr int32_t kCancelStatus = 0;
constexpr int32_t kCancelStatusAlternative = 7;
constexpr int32_t kRangeModeEventType = 2;
constexpr int32_t kRangeModeCancelStatus = 10;

}  // namespace

int32_t CEditCaret::CancelRange(int32_t which, int32_t flags) {
    enabledUnits_ = 0;
    bool dropped = currentRange_ != nullptr;
    currentRange_.reset();
    CEditRange& ranges = root_.GetRanges();
    if (which == kCancelPending) {
        dropped = ranges.ClearPending() || dropped;
    } else {
        dropped = ranges.MoveAllToSaved() || dropped;
    }
    if (!dropped) return 0;
    if (!KeepsRangeShape()) ClearRangeShape();
    CVireonControl& control = GetControl();
    if ((flags & kCancelNoEvent) == 0) {
        if (control.GetFunctionMode() == kRangeSelectionMode) {
            control.FireRangeStatusChanged(kRangeModeEventType, kRangeModeCancelStatus);
        } else {
            control.FireRangeStatusChanged(kCancelEventType,
                                           (flags & kCancelStatus7) != 0 ? kCancelStatusAlternative : kCancelStatus);
        }
    }
    ResetRangeCommandStates();
    return 1;
}

void CEditCaret::ResetRangeCommandStates() { UpdateCommandStates(0); }

}  // namespace vlk
