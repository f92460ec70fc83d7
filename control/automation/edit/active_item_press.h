#pragma once
// A press of the left button while an embedded object is active in place with its user
// interface: inside the object's place it is the object's (an object that takes the mouse gets
// it, and the object stays active either way); outside, the object leaves its user interface as
// its frame's Deactivate does.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CVireonControl;

enum class ActiveItemPress {
    kNoItem,       // no object active with its user interface
    kTaken,        // the object took the press
    kInside,       // on the object, which does not take the mouse: it stays active
    kDeactivated,  // outside it: the object left its user interface
};

// The point in the client coordinates of the pane pressed in (the window the object is placed
// in); keys, the message's key bits.
ActiveItemPress PressWithActiveItem(CVireonControl& control, plat::gfx::Point point, uint32_t keys);

}  // namespace vlk
