#pragma once
// Draws one paper of a laid-out document with the view units, the way a paint or a print does,
// for tests that read what the units drew.

#include <memory>

#include "control/core/shell/vireon_control.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_draw_context.h"
#include "control/view/units/view_unit.h"

namespace test_support {

// Draws paper `paper` onto the canvas with the settings and the draw state, every page's
// content included; false when the layout gives no such paper.
inline bool DrawPaperWithUnits(vlk::CVireonControl& control, vlk::CALayoutManager& manager, int32_t paper,
                               vlk::CRirCanvas& canvas, vlk::CViewSettings& settings, vlk::CViewDrawState& state) {
    std::unique_ptr<vlk::CALayoutInterface> layout = manager.CreateInterface(paper, 0);
    vlk::CALayoutRect paperItem;
    if (layout == nullptr || layout->GetUnitRect(paperItem) == nullptr) return false;
    vlk::CAllPagesFilter filter;
    vlk::CViewDrawContext context;
    context.control = &control;
    context.canvas = &canvas;
    context.layout = layout.get();
    context.settings = &settings;
    context.state = &state;
    context.pageFilter = &filter;
    vlk::CAUPaper unit(context, vlk::ToDrawRect(paperItem));
    unit.Draw();
    return true;
}

}  // namespace test_support
