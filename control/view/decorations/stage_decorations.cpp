/*
 * Draws the ruled-line rows still held after a stage's last line, and empties the collection even
 * when the class library throws during the drawing.
 */
#include "control/view/decorations/stage_decorations.h"

#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/keisen_canvas_painter.h"
#include "control/view/panes/view_settings.h"
#include "platform/base/exceptions.h"

namespace vlk {

void CStageDecorations::Flush(CRirCanvas& canvas, const CViewSettings& settings) {
    if (!rows_.IsEmpty()) {
        const CRirMode mode{plat::gfx::kRopCopy, 1, 0, settings.GetBackgroundColorForType(kTargetCurrent)};
        // The rows are drawn even if the push fails; the flag only keeps the pop from removing
        // another mode.
        const bool pushed = canvas.PushMode(mode, true) != 0;
        try {
            CKeisenCanvasPainter painter(canvas);
            FlushRowState(rows_, painter);
        } catch (const plat::CException&) {
            // What is held is left out of this paint.
        }
        if (pushed) static_cast<void>(canvas.PopMode(true));
    }
    Clear();
}

}  // namespace vlk
