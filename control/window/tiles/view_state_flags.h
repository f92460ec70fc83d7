#pragma once
// The control's status flags that follow the screen type, the pick-out display and the
// multi-page number of the default view settings.

namespace vlk {

class CVireonControl;

// Recomputes status flags 7, 15, 60, 61, 62, 136, 53, 54 and 55 (each changed only when it
// differs) from the pane manager's default view settings, and switches the function mode
// between 1 and 16 with the print screen's pick-out view (placing the caret at the start of the
// document when entering it). Nothing without a pane manager or default settings.
void UpdateViewStateFlags(CVireonControl& control);

}  // namespace vlk
