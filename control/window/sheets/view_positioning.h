#pragma once
// Bringing places of the document into a sheet's view for the edit controller and the frame
// code: a page shown at the sheet's top, a rectangle centred when it is not wholly visible, and
// a document rectangle scrolled clear of a window that covers part of the sheet (a dialog).
// Each answers 1 when it did its work (or nothing was needed) and 0 when it does not apply.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CTilePane;
class CTileSheet;
class CVireonControl;

// The document units added around a page's text body that ShowPageAtTop keeps in view.
inline constexpr int32_t kPageTopMargin = 500;

// A print-image sheet scrolls the top-left corner of the page's text body, enlarged by
// kPageTopMargin each way, to its client's top-left; a draft sheet scrolls the draft position of
// the page's first line to its top. 0 for another pane, a control without a layout, or a page
// the layout has no place for.
int32_t ShowPageAtTop(CVireonControl& control, CTilePane* pane, int32_t page);

// For a sheet: 1, after scrolling the rectangle's centre (client coordinates) to the client's
// centre unless the rectangle lies wholly inside the client area. 0 for another pane.
int32_t CentreRectIfHidden(CTilePane* pane, const plat::gfx::Rect& rect);

// Scrolls the sheet so that a rectangle of a page (document units) is clear of the obstacle
// (screen coordinates): among the parts of the sheet above, below, left and right of the
// obstacle, the one that takes the rectangle with the least scrolling, else the one that at
// least covers its middle. 1 when the rectangle was clear already or the sheet scrolled; 0 when
// no part qualified (nothing scrolled).
int32_t ScrollClearOfObstacle(const plat::gfx::Rect& obstacle, CTileSheet& sheet, const plat::gfx::Rect& rect,
                              int32_t page);

}  // namespace vlk
