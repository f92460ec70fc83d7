#pragma once
// The frame-anchor marks of the draft view: while the draft block shows figure marks
// (draftFlags bit 0x40), every figure frame anchored in a shown line of a band gets the anchor
// picture (16 by 16 pixels, control/view/feedback/anchor_glyph.h) at its inline position, level
// with the top of its anchor line. Frames themselves are not drawn in the draft view.

#include <cstdint>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CALayoutManager;
struct CDraftBlockCanvas;

// Draws the marks of the band (draft coordinates, moved by the canvas corner) of area 0 (main
// text) or 1 (footnotes); answers how many it drew.
int32_t DrawDraftFrameAnchors(CALayoutManager& manager, const CDraftBlockCanvas& draw, const CALayoutRect& band,
                              int16_t areaId);

}  // namespace vlk
