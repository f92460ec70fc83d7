// The feedback the caret's range and mode objects draw after the caret was placed.
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"

namespace vlk {

namespace {

// Placing the caret again where it stands draws no feedback.
constexpr int32_t kFeedbackFreePlacement = 2;
// The control's function mode that the mode-7 object serves.
constexpr int32_t kMode7FunctionMode = 5;
// The key flags of a placement: Shift and Control.
constexpr int32_t kPlacementKeyFlags = 4 | 8;

}  // namespace

void CEditCaret::ModeFeedback(int32_t mode, int32_t flag) {
    if ((state_ & caret_state::kQuietPlacement) != 0 || (state2_ & caret_state2::kNoFeedback) != 0 ||
        mode == kFeedbackFreePlacement) {
        return;
    }
    if (GetControl().GetFunctionMode() == kMode7FunctionMode) {
        if (HasMode7Object()) modeObject_->DrawFeedback(flag & kPlacementKeyFlags);
        return;
    }
    if (currentRange_ != nullptr && currentRange_->GetState() == CRangeUnit::kSetUp) {
        root_.ViewSite().DrawRangeFeedback(currentRange_->GetStartPos(), currentRange_->GetEndPos(),
                                           currentRange_->GetRangeType());
    }
    if (modeObject_ != nullptr) modeObject_->DrawFeedback(flag & kPlacementKeyFlags);
}

}  // namespace vlk
