// The range mode object: the state of the caret's current range.

#include "control/automation/edit/range_mode_object.h"

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"

namespace vlk {

int32_t CRangeModeObject::State() const {
    const CRangeUnit* range = root_.GetCaret().GetCurrentRange();
    return range != nullptr ? range->GetState() : 0;
}

}  // namespace vlk
