#pragma once
// Helpers of the line unit: the line record under the layout cursor, the widening of a line's
// rectangle to the ruled lines it carries, and the guide line of a line in a ruled-line cell.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutCommonInterface;
class CALayoutLine;
class CAULine;
struct CViewDrawContext;

// The record of the line the cursor stands on; null for a line position past the text or when
// the cursor stands on no line of an area.
const CALayoutLine* CurrentLineRecord(const CALayoutCommonInterface& layout);

// Widens `rect` (the rectangle of the line the cursor stands on) so that ruled lines drawn
// around it are not missed: when the line crosses a ruled table and lies wholly on one side of
// `box` across the lines, it is extended toward the box to the edge of its band and united
// with the band of the neighbouring line on that side when that line crosses the table too.
// A line in a ruled-line cell (cellWord not -1) is then extended by half the line pitch, to
// the right in vertical writing and upwards otherwise.
void AdjustLineRect(CALayoutCommonInterface& layout, const plat::gfx::Rect& box, int32_t cellWord,
                    int32_t linePitch, plat::gfx::Rect& rect);

// The line pitch of the page the cursor stands on; 0 when it cannot be read.
int32_t PageLinePitch(const CViewDrawContext& context);

// The guide line of a line in a ruled-line cell, when the view shows guide lines (imageFlags
// bit 0x80): a red dotted line across the reference rectangle (the page's text area for cell
// words whose low 16 bits are 0, else the enclosing stage), half a line pitch before the line
// but not outside the reference rectangle.
void DrawGuideLine(const CAULine& line, int32_t cellWord);

}  // namespace vlk
