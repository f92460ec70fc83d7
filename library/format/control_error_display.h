#pragma once
// How the character-style toggles and the removal commands end on a host or control error: the
// error is reported to the runtime's error context and the control's last error shown
// ("ErrorMsgBoxException"), after the command's own clean-up. Work not built yet still raises
// not-implemented, after the clean-up.

#include <functional>

namespace klib {

// Runs `work`; false after an error, once `cleanUp` (whose own errors give way) has run and
// the error is shown.
[[nodiscard]] bool RunShowingControlError(const std::function<void()>& work, const std::function<void()>& cleanUp = {});

}  // namespace klib
