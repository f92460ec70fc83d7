// The caret's current range: begun at the caret, followed by the caret's moves, dropped.
#include <memory>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

namespace {

// Control function mode 9 refuses ranges.
constexpr int32_t kNoRangeMode = 9;

}  // namespace

bool CEditCaret::HasOpenRange() const {
    return currentRange_ != nullptr && currentRange_->IsOpen();
}

int32_t CEditCaret::BeginRange(int32_t type) {
    if (type == kRangeTypeDefault) type = defaultRangeType_;
    if (SetUpRange(type, position_, position_) == 0) return 0;
    defaultRangeType_ = type;
    return 1;
}

int32_t CEditCaret::SetUpRange(int32_t type, const CTextPos& anchor, const CTextPos& extent) {
    if (GetControl().GetFunctionMode() == kNoRangeMode) return 0;
    // The ranges taken off the list are kept for revival only until a new range begins.
    root_.GetRanges().ReleaseSaved();
    if (currentRange_ == nullptr) currentRange_ = std::make_unique<CRangeUnit>();
    currentRange_->Begin(type, anchor, extent);
    return 1;
}

void CEditCaret::DropCurrentRange() {
    currentRange_.reset();
}

}  // namespace vlk
