#include "control/editing/range_unit.h"

#include <tuple>

namespace vlk {

void CRangeUnit::Begin(int32_t type, const CTextPos& anchor, const CTextPos& extent) {
    type_ = type;
    anchor_ = anchor;
    extent_ = extent;
    open_ = false;
    Normalize();
    state_ = kSetUp;
}

void CRangeUnit::Extend(const CTextPos& extent) {
    if (type_ == kTypeToTextEnd || type_ == kTypeWholeText) return;
    extent_ = extent;
    Normalize();
}

void CRangeUnit::Normalize() {
    const auto order = [](const CTextPos& p) { return std::tie(p.Line, p.Item); };
    reversed_ = order(extent_) < order(anchor_);
    start_ = reversed_ ? extent_ : anchor_;
    end_ = reversed_ ? anchor_ : extent_;
    if (type_ == kTypeToTextEnd || type_ == kTypeWholeText) {
        open_ = true;
    } else if (type_ == kTypeRectangle) {
        open_ = start_ != end_;
    } else {
        // Both ends in one text and the start's index before the end's; ends that stand
        // together (the same item of one line) make no range.
        open_ = anchor_.TextId == extent_.TextId && order(start_) != order(end_) && start_.CharIndex >= 0 &&
                start_.CharIndex < end_.CharIndex;
    }
}

}  // namespace vlk
