#pragma once
// The print image as the host shows it: whether the window shows it now, and the way back to the
// normal screen after an event that changed it.

#include <cstdint>

namespace klib {

// The pane's screen type of the print image.
inline constexpr int32_t kScreenPrintImage = 3;

// True when the host's pane shows the print image (screen type 3), except while one window is
// open with the main menu bar active.
bool IsPrintImageShown();
// Back to the normal screen (type 2), without the split button, with the margin area shown in
// the school editions; nothing without a window.
void RestoreScreenSettings();

}  // namespace klib
