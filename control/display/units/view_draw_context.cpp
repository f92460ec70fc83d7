/*
 * Copies a layout rectangle edge by edge into a drawing rectangle, and seeds a draw state's
 * recordWord from the settings.
 */
#include "control/display/units/view_draw_context.h"

#include "control/layout/pages/layout_keys.h"
#include "control/panes/view_settings.h"

namespace vlk {

plat::gfx::Rect ToDrawRect(const CALayoutRect& rect) { return {rect.Left, rect.Top, rect.Right, rect.Bottom}; }

CViewDrawState::CViewDrawState(const CViewSettings& settings) : recordWord(settings.Aux().value) {}

}  // namespace vlk
