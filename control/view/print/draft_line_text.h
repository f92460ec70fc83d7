#pragma once
// The text of one line of the draft column drawn with the line drawing of the page views: the
// line stood on with its box placed where the caller says, its items loaded for the canvas and
// the screen type, and drawn clipped to a rectangle; and the ruled lines of a table row's line. The block drawer and the text drawer of the
// draft view draw every line through it; the draft drawers fill a band's background with it.

#include <cstdint>

#include "control/layout/pages/layout_point.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutManager;
class CALayoutPlacedLine;
class CStageDecorations;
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

// Draws the ruled lines of the table row that line n of the line's area belongs to, the line
// stood on and placed as for DrawDraftLineText, clipped to `clip`, with the ruled-line drawing of
// the page views; the row's lower lines wait in rows for the next row or the flush, which reads
// them through `line`: it must outlive the flush. Nothing without canvas or settings, when the
// current block hides ruled lines (lineFlags bit 0x400), or when the line is no table row.
void DrawDraftLineRules(CALayoutPlacedLine& line, const CDraftBlockCanvas& draw, int32_t n, CALayoutPoint at,
                        const plat::gfx::Rect& clip, int32_t vertical, CStageDecorations& rows);

}  // namespace vlk
