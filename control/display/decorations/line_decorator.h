#pragma once
// The line decorator: takes the items of one line one by one and draws the line's text runs,
// space and emphasis marks and character decorations (underlines, borders, shading, ...) in
// their order. The collectors and the drawing of each decoration come later; the entry the
// line unit calls is here and draws nothing yet.

#include <vector>

#include "platform/gfx/geometry.h"

namespace vlk {

struct CLineDrawContext;

class CLineDecorator {
public:
    // Draws the items of the line the context's cursor stands on. keepColour is handed to the
    // looks the decorator builds; itemRects, when not null, receives the rectangles of the
    // line's second-level items.
    static void DrawLine(const CLineDrawContext& context, bool keepColour, std::vector<plat::gfx::Rect>* itemRects);
};

}  // namespace vlk
