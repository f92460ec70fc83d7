// The input method across a function-mode switch: the typing modes (1 and 9) use it, the
// others do not; mode 14 keeps whatever state the input method has.
#include "control/core/shell/ime_state_keeper.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

namespace {

constexpr int32_t kImeNeutralMode = 14;

bool IsTypingMode(int32_t mode) { return mode == 1 || mode == 9; }

}  // namespace

void CVireonControl::CarryImeState(int32_t oldMode, int32_t newMode) {
    if (imeKeeper_ == nullptr || !imeKeeper_->HasFocus()) return;
    if (oldMode == kImeNeutralMode || newMode == kImeNeutralMode) return;
    // Coming into a typing mode restores, whatever the old mode: with nothing saved this still
    // gives a typing window back its own context when it lost it.
    if (IsTypingMode(newMode)) {
        static_cast<void>(imeKeeper_->RestoreState());
    } else if (IsTypingMode(oldMode)) {
        static_cast<void>(imeKeeper_->SaveImeState());
        static_cast<void>(imeKeeper_->SetImeInputState(IImeStateKeeper::kImeOff));
    }
}

}  // namespace vlk
