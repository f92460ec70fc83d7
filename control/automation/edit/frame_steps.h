#pragma once
// The caret's steps with the frame unit in control function mode 6: the frame-selection arrows
// (the caret's arrow moves in that mode reach them through the controller) and the selection of
// a frame as the caret's range.

#include <cstdint>

#include "control/editing/edit_mouse.h"

namespace vlk {

class CEditPublic;
class CFrameUnit;

// The directions of the frame arrows and of the frame point's steps.
enum FrameDirection : int32_t { kFrameUp = 0, kFrameDown = 1, kFrameLeft = 2, kFrameRight = 3 };

// The frame point of the unit steps one step in the direction (0 up, 1 down, 2 left, 3 right):
// 100 layout units when fine, else the caret's character width or line pitch (100 when the
// page style gives none); it stays on the paper. 1, or 0 for another direction.
[[nodiscard]] int32_t StepFramePoint(CEditPublic& root, CFrameUnit& unit, int32_t direction, bool fine);

// The arrow of direction 0 up, 1 down, 2 left, 3 right: in point selection (sub-mode 3) the
// frame point steps by the caret's character width or line pitch (100 layout units when the
// page style gives none) and stays on the paper (1 also at its edge); with a frame marked and no operation the control
// returns to function mode 1 and the caret goes into the text at the frame's edge in that
// direction (the middle of the top edge, one above the bottom edge's middle, the middle of the
// left edge, one left of the right edge's middle). 1 when anything moved; 0 without a frame
// unit, while an operation runs, or when the frame has no rectangle on the pages.
[[nodiscard]] int32_t FrameArrow(CEditPublic& root, int32_t direction);

// Switches the control to function mode 6 and marks the frame alone: 1. When the frame has no
// rectangle on the pages the caret records error 104, the control returns to function mode 1
// and the result is 0.
[[nodiscard]] int32_t SelectFrameAsRange(CEditPublic& root, int32_t frame);

// The frame operation starters: the control goes to function mode 6 when it is not there, the
// frame unit takes the stage (2 move, 3 resize, 4 zoom, 5 duplicate one copy, 6 several) and
// sub-mode 4. The frame unit, or null when the mode cannot be entered.
CFrameUnit* StartFrameOperation(CEditPublic& root, int32_t stage);

// Selects the frame on its page: the control goes to function mode 6 when it is not there and
// the frame unit marks the frame (with toggle, besides the marked ones), its points the
// corners of the frame's rectangle. 1 when the unit holds a mark afterwards; 0 when the frame
// is not laid out (the control's mode then stays as it was).
[[nodiscard]] int32_t FrameOpAtPage(CEditPublic& root, int32_t frame, bool toggle);

// The pointer's point that a frame operation takes: on the view's grid while the caret's page
// point would snap to it (the active tile shows its grid with snapping on), else the point itself.
CALayoutPoint FramePointAt(CEditPublic& root, const CEditMouse::CPagePoint& at);

// The end of a frame step: while frames stay marked the unit ends its operation and returns to
// sub-mode 2; without marks the control returns to function mode 1 (the unit is deleted).
void CompleteFrameStep(CEditPublic& root);

}  // namespace vlk
