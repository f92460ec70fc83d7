// The caret's range as the mouse builds it: its end follows the caret, and a finished range
// goes to the range list.
#include <memory>
#include <utility>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

void CEditCaret::ExtendRangeToCaret() {
    if (currentRange_ != nullptr) currentRange_->Extend(position_);
}

int32_t CEditCaret::EndRange() {
    std::unique_ptr<CRangeUnit> range = std::move(currentRange_);
    if (range == nullptr || !range->IsOpen()) return 0;
    root_.GetRanges().Append(std::move(range));
    return 1;
}

}  // namespace vlk
