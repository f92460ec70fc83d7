#pragma once
// The selected frames dragged out of their control's sheet with the mouse: their data (the frame
// object, as their copy to the clipboard offers it) goes to the drop target under the pointer.
// Dropped as a move, the frames leave this control in one undo step; dropped as a copy, they
// stay. Within the sheet the frame unit moves or copies them itself, and so it does when the
// drag comes back over its own control and drops there.

#include <cstdint>

#include "control/editing/edit_mouse.h"

namespace vlk {

class CEditPublic;

// Runs the drag for the frame unit's running move; the move stays running through the drag and
// is given up when the frames are dropped elsewhere or the drag is cancelled (the frames stay
// where they were until a move drop takes them). 1 when the data was dropped, 0 when the drag
// was cancelled or refused (the host is shown the frame command rules' code for a copy) or the
// data could not be made. The frame step ends in every case.
int32_t DragSelectedFramesOut(CEditPublic& root);

// Whether the frame unit's move runs as such a drag from this control.
bool IsFrameDragFromHere(CEditPublic& root);

// The drag back over its own control: the caret and the frames follow the pointer as the move
// within the sheet has them (on the page the move began on), Shift and Control of `keyState`
// (MK_SHIFT, MK_CONTROL) as the mouse's. False off the pages, where nothing can be dropped.
bool FollowFrameDragHere(CEditPublic& root, const CEditMouse::CPagePoint* at, uint32_t keyState);

// Dropped there: the move follows to the point and completes, a copy with Control held, in one
// undo step, and the frame step ends. True when the move was completed.
bool DropFrameDragHere(CEditPublic& root, const CEditMouse::CPagePoint* at, uint32_t keyState);

}  // namespace vlk
