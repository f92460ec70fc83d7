#pragma once
// The caret's steps with the frame unit in control function mode 6: the frame-selection arrows
// (the caret's arrow moves in that mode reach them through the controller) and the selection of
// a frame as the caret's range.

#include <cstdint>

namespace vlk {

class CEditPublic;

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

}  // namespace vlk
