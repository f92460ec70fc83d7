#pragma once
// The control as the target of a dragged selection: data dropped over its panes is pasted at the
// text point under the pointer (a copy with Control held, else a move).

namespace vlk {

class CVireonControl;

// Registers the control's window as a drop target; false when it cannot be (no window, memory,
// a target there already). The registration goes with the window.
bool RegisterSelectionDropTarget(CVireonControl& control);

}  // namespace vlk
