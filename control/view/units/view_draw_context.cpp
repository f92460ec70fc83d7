/*
 * Converts layout rectangles for drawing and prepares the draw state for the screen.
 */
#include "control/view/units/view_draw_context.h"

#include "control/layout/pages/layout_keys.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

plat::gfx::Rect ToDrawRect(const CALayoutRect& rect) { return {rect.Left, rect.Top, rect.Right, rect.Bottom}; }

// Does not touch firstPageNumber, so a state used before keeps the number it had.
void CViewDrawState::FromSettings(CViewDrawState& state, const CViewSettings& settings) {
    state.pageBias = 1;
    state.recordWord = settings.Aux().value;
    state.switch1 = state.frameSwitch = state.switch3 = 1;
    state.frameContainerSwitch = state.pageContainerSwitch = 1;
    state.normalPath = 1;
}

}  // namespace vlk
