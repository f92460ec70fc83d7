// The caret's current range handed to the range list's pending list.
#include <memory>
#include <utility>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

int32_t CEditCaret::EndRangePending() {
    std::unique_ptr<CRangeUnit> range = std::move(currentRange_);
    if (range == nullptr || !range->IsOpen()) return 0;
    root_.GetRanges().AppendPending(std::move(range));
    return 1;
}

}  // namespace vlk
