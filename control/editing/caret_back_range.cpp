// Stepping back over the last selection while ranges are being chosen.

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/range_unit.h"

namespace vlk {

namespace {

constexpr int32_t kBackRangeFunctionMode = 4;

}  // namespace

int32_t CEditCaret::BackRange(bool quietly) {
    if (GetControl().GetFunctionMode() != kBackRangeFunctionMode) return 0;
    int32_t done = 0;
    if (currentRange_ != nullptr && currentRange_->GetState() == CRangeUnit::kSetUp) {
        GoToRangeEnd(false);
        DropCurrentRange();
        done = 1;
    } else if (RestoreSelectRange(quietly) == 1) {
        GoToRangeEnd(true);
        done = 1;
    }
    UpdateCommandStates(1);
    return done;
}

}  // namespace vlk
