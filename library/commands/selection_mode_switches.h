#pragma once
// A running range or point selection while its window is not active: the window's deactivation
// suspends it (the library back in normal editing, the document out of the mode) and the
// window's activation resumes it (the mode again, the range unit the selection started with, the
// cursor type the point selection found). The wait itself goes on throughout. A frame selection
// is switched the same way: the library in normal editing and the document's FrameSelectMode
// off, then both back.

namespace klib {

void SuspendRangeMode();
void ResumeRangeMode();
void SuspendPointMode();
void ResumePointMode();
void SuspendFrameSelectMode();
void ResumeFrameSelectMode();

}  // namespace klib
