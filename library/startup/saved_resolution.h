#pragma once
// The screen width that the toolbar layout was saved for, kept as the application's Resolute;
// while the application holds none, the one the settings key "\State" kept from the last run.

#include <cstdint>

namespace klib {

// The application's Resolute; when that is 0, the "\State" setting "Resolute" (0 when it has
// none), which the application then keeps.
int32_t GetSavedResolution();
void SetSavedResolution(int32_t width);

}  // namespace klib
