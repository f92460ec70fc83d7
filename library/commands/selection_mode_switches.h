#pragma once
// A running range or point selection while its window is not active: the window's deactivation
// suspends it (the library back in normal editing, the document out of the mode) and the
// window's activation resumes it (the mode again, the range unit the selection started with, the
// cursor type the point selection found). The wait itself goes on throughout.

namespace klib {

void SuspendRangeMode();
void ResumeRangeMode();
void SuspendPointMode();
void ResumePointMode();

}  // namespace klib
