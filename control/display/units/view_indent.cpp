/*
 * Gives Draw an empty body, so calling it changes nothing.
 */
#include "control/display/units/view_indent.h"

#include "control/display/decorations/line_draw_context.h"

namespace vlk {

void CViewIndent::Draw() {}

}  // namespace vlk
