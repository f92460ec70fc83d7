#pragma once
// The control as the target of a dragged selection: data dropped over its panes is pasted at the
// text point under the pointer (a move when the source allows it; with Control a copy, or with
// Control and Shift a link when the data can make one). A null data object or effect answers
// E_INVALIDARG; frames dragged over a draft pane are refused and the panes asked to show the
// print image (command 2042); a drop of a drag from this control is recorded as macro steps
// while a macro records. Linked items are not made: a link drop changes nothing.

#include "platform/com/ole_interfaces.h"
#include "platform/com/unknown.h"

namespace vlk {

class CVireonControl;

// A new drop target over the control; null when memory runs out.
[[nodiscard]] plat::ComPtr<plat::IDropTarget> MakeSelectionDropTarget(CVireonControl& control);

// Registers the control's window as a drop target; false when it cannot be (no window, memory,
// a target there already). The registration goes with the window.
bool RegisterSelectionDropTarget(CVireonControl& control);

}  // namespace vlk
