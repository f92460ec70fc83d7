#pragma once
// The text of one line of the draft column drawn with the line drawing of the page views: the
// line stood on with its box placed where the caller says, its items loaded for the canvas and
// the screen type, and drawn clipped to a rectangle. The block drawer and the text drawer of the
// draft view draw every line through it; the draft drawers fill a band's background with it.

#include <cstdint>

#include "control/layout/pages/layout_point.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutManager;
struct CDraftBlockCanvas;

// Fills `clip` (canvas units) with the background colour of the current block when the view shows
// its background (the image block's markFlags bit 0x1000).
void FillDraftBackground(const CDraftBlockCanvas& draw, const plat::gfx::Rect& clip);

// Draws the text of line n of the area with the line's start (its top-left corner, or its
// top-right one in vertical writing) at `at` on the canvas (logical units), clipped to `clip`.
// Nothing without canvas or settings, when the current block hides text (lineFlags bit 0x8), or
// when the line's record or items cannot be had. Answers the right edge of the line's drawn
// items (canvas units), or nothing drawn: INT32_MIN.
int32_t DrawDraftLineText(CALayoutManager& manager, const CDraftBlockCanvas& draw, int16_t areaId, int32_t n,
                          CALayoutPoint at, const plat::gfx::Rect& clip, int32_t vertical);

}  // namespace vlk
