// Ending the caret's range: the pending ranges and the finished current range go to the range
// list, or the current range waits on the pending list.
#include <memory>
#include <utility>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

int32_t CEditCaret::EndRange(int32_t flags) {
    enabledUnits_ = 0;
    CEditRange& ranges = root_.GetRanges();
    int32_t result = 0;
    bool handled = false;
    // result keeps only the last AddRange answer, while handled is set for every pending range
    // whatever the answer.
    for (std::unique_ptr<CRangeUnit>& pending : ranges.TakeAllPending()) {
        result = ranges.AddRange(std::move(pending));
        handled = true;
    }
    std::unique_ptr<CRangeUnit> range = std::move(currentRange_);
    if (range != nullptr && range->IsOpen()) {
        // With kEndNoFinish the test short-circuits: Finish is not called and the range is listed
        // as it stands. Otherwise a Finish that answers 0 makes the result 0, even after pending
        // ranges were added, and the range is destroyed on return.
        const bool finished = (flags & kEndNoFinish) != 0 || range->Finish((flags & kEndFixedEnd) != 0) != 0;
        result = finished ? ranges.AddRange(std::move(range)) : 0;
        handled = handled || result == 1;
    }
    if (handled && !KeepsRangeShape()) ClearRangeShape();
    if ((flags & kEndKeepStates) == 0) UpdateCommandStates(1);
    return result;
}

int32_t CEditCaret::EndRangePending() {
    std::unique_ptr<CRangeUnit> range = TakeFinishedRange();
    return range != nullptr && root_.GetRanges().AppendPending(std::move(range)) ? 1 : 0;
}

std::unique_ptr<CRangeUnit> CEditCaret::TakeFinishedRange() {
    std::unique_ptr<CRangeUnit> range = std::move(currentRange_);
    enabledUnits_ = 0;
    if (!KeepsRangeShape()) ClearRangeShape();
    // The caret has already given the range up here, so one that is closed or cannot be finished
    // is destroyed, not put back.
    if (range == nullptr || !range->IsOpen() || range->Finish(false) == 0) return nullptr;
    return range;
}

}  // namespace vlk
