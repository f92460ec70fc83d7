/*
 * Gives DrawLine an empty body, so a call leaves the canvas and itemRects untouched.
 */
#include "control/display/decorations/line_decorator.h"

#include "control/display/decorations/line_draw_context.h"

namespace vlk {

void CLineDecorator::DrawLine(const CLineDrawContext& /*context*/, bool /*keepColour*/,
                              std::vector<plat::gfx::Rect>* /*itemRects*/) {}

}  // namespace vlk
