// The drawn lines: a footnote separator's rule, a thin rule a third of the body's width long at
// the start of the strip the layout gives it (along the lines), across its middle; and the other
// drawn lines (column separators, the link lines between frames) by their direction code.

#include <cstdint>
#include <optional>

#include "control/layout/pages/layout_interface.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/objects/diagonal_line_drawer.h"
#include "control/view/objects/view_object_units.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

namespace {

constexpr int32_t kDrawnLineKnob = 300;

void DrawFootnoteSeparator(CRirCanvas& canvas, const plat::gfx::Rect& r, bool vertical, const CViewSettings& settings) {
    const CanvasModeScope mode(canvas, CRirMode{plat::gfx::kRopCopy, 1, 0, plat::gfx::kWhite}, false);
    const CanvasPenScope pen(canvas, CRirPen{0, 0, settings.GetCharColor(kTargetCurrent), false});
    if (!pen.IsSet()) return;
    // Drawing reports nothing a caller could act on.
    if (vertical) {
        // Vertical writing: the rule runs down from the top, across the strip's middle.
        const int32_t x = r.left + (r.right - r.left) / 2;
        static_cast<void>(canvas.DrawLine(x, r.top, x, r.top + (r.bottom - r.top) / 3, false));
    } else {
        const int32_t y = r.top + (r.bottom - r.top) / 2;
        static_cast<void>(canvas.DrawLine(r.left, y, r.left + (r.right - r.left) / 3, y, false));
    }
}

}  // namespace

std::optional<CDrawnLineSpan> DrawnLineSpanOf(const plat::gfx::Rect& r, int32_t code) {
    if (r.left == r.right && r.top == r.bottom) return std::nullopt;
    const int32_t middleY = static_cast<int32_t>(r.top + (int64_t{r.bottom} - r.top) / 2);
    const int32_t middleX = static_cast<int32_t>(r.left + (int64_t{r.right} - r.left) / 2);
    switch (code) {
        case 0: return CDrawnLineSpan{{r.left, middleY, r.right, middleY}, 0, false};
        case 1: return CDrawnLineSpan{{middleX, r.top, middleX, r.bottom}, 0, false};
        case 2:
        case 3:
        case 4:
        case 5: return CDrawnLineSpan{r, code - 2, true};
        default: return std::nullopt;
    }
}

void CAUDrawLine::DrawSelf() {
    CALayoutCommonInterface* layout = context_.layout;
    const CViewSettings* settings = context_.settings;
    if (layout == nullptr || context_.canvas == nullptr || settings == nullptr || context_.state == nullptr) return;
    // The print composition draws its own lines.
    if (context_.state->normalPath != 1 || layout->GetLineObjectDrawRule() == 0) return;
    if (layout->IsFootnoteSeparator() != 0) {
        DrawFootnoteSeparator(*context_.canvas, rect_, layout->GetLineObjectValue2() != 0, *settings);
        return;
    }
    const std::optional<CDrawnLineSpan> span = DrawnLineSpanOf(rect_, layout->GetLineObjectValue2());
    if (!span || (span->linksFrames && !settings->HasPageDeco(kDecoFrameLink, kTargetCurrent))) return;
    const CArrowHeads arrows =
        CArrowHeads::Make(0, span->linksFrames ? 1 : 0, settings->Current(), layout->GetCharHeight());
    const CLineEndKnob knob{settings->Current().knobColor, kDrawnLineKnob, kDrawnLineKnob};
    CDiagonalLineDrawer drawer(span->rect, span->direction, false, arrows, CObjectLinePen::ForDrawnLine(0, 0, *settings),
                               knob);
    drawer.Draw(*context_.canvas, true, false);
}

}  // namespace vlk
