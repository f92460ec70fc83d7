// The drawn line of a footnote separator: a thin rule a third of the body's width long at the
// start of the strip the layout gives it (along the lines), across its middle.

#include <cstdint>

#include "control/layout/pages/layout_interface.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/objects/view_object_units.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

void CAUDrawLine::DrawSelf() {
    CALayoutCommonInterface* layout = context_.layout;
    if (layout == nullptr || context_.canvas == nullptr || context_.settings == nullptr) return;
    if (layout->IsFootnoteSeparator() == 0 || layout->GetLineObjectDrawRule() == 0) return;
    CRirCanvas& canvas = *context_.canvas;
    const CanvasModeScope mode(canvas, CRirMode{plat::gfx::kRopCopy, 1, 0, plat::gfx::kWhite}, false);
    const CanvasPenScope pen(canvas, CRirPen{0, 0, context_.settings->GetCharColor(kTargetCurrent), false});
    if (!pen.IsSet()) return;
    // Drawing reports nothing a caller could act on.
    if (layout->GetLineObjectValue2() != 0) {
        // Vertical writing: the rule runs down from the top, across the strip's middle.
        const int32_t x = rect_.left + (rect_.right - rect_.left) / 2;
        static_cast<void>(canvas.DrawLine(x, rect_.top, x, rect_.top + (rect_.bottom - rect_.top) / 3, false));
    } else {
        const int32_t y = rect_.top + (rect_.bottom - rect_.top) / 2;
        static_cast<void>(canvas.DrawLine(rect_.left, y, rect_.left + (rect_.right - rect_.left) / 3, y, false));
    }
}

}  // namespace vlk
