#pragma once
// The selected frames dragged out of their control's sheet with the mouse: their data (the frame
// object, as their copy to the clipboard offers it) goes to the drop target under the pointer.
// Dropped as a move, the frames leave this control in one undo step; dropped as a copy, they
// stay. Within the sheet the frame unit moves or copies them itself.

#include <cstdint>

namespace vlk {

class CEditPublic;

// Runs the drag for the frame unit's running move; that move is given up first (the frames stay
// where they were until a move drop takes them). 1 when the data was dropped, 0 when the drag
// was cancelled or refused (the host is shown the frame command rules' code for a copy) or the
// data could not be made. The frame step ends in every case.
int32_t DragSelectedFramesOut(CEditPublic& root);

}  // namespace vlk
