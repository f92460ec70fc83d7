/*
 * Passes the drawing calls for ruled lines on to a canvas and keeps its own record of pens and
 * brushes beside the canvas's stack. Each push notes whether the canvas accepted the selection,
 * and the matching pop reads that note, so pushes and pops must be paired and nested by the
 * caller.
 */
#include "control/view/decorations/keisen_canvas_painter.h"

#include <array>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_ext_pen.h"

namespace vlk {

void CKeisenCanvasPainter::PushPen(const CRirPenTriple& pen) {
    // A refused selection is recorded as well. After one accepted and one refused push, the first
    // PopPen removes only the note and the second also pops the canvas; without the note the first
    // would take away the outer pen.
    pens_.push_back(canvas_.SelectExtPen(CRirExtPen(pen), true) != 0);
}

void CKeisenCanvasPainter::PopPen() {
    if (pens_.empty()) return;
    if (pens_.back()) static_cast<void>(canvas_.PopExtPen(true));
    pens_.pop_back();
}

void CKeisenCanvasPainter::Line(plat::gfx::Point from, plat::gfx::Point to) {
    static_cast<void>(canvas_.DrawExtPenLine(from.x, from.y, to.x, to.y, true));
}

void CKeisenCanvasPainter::RuledRect(const plat::gfx::Rect& rect, const KeisenRectPens& pens, int32_t kind) {
    std::array<CRirExtPen, 4> sides;
    for (size_t i = 0; i < 4; ++i) sides[i] = CRirExtPen(pens.sides[i]);
    // The ring starts with the top-left corner; the pens' joins start with the top-right one.
    JoinRing(sides, {pens.joins[3], pens.joins[0], pens.joins[1], pens.joins[2]});
    static_cast<void>(canvas_.DrawRuledRect(rect, sides[0], sides[1], sides[2], sides[3], kind, true));
}

void CKeisenCanvasPainter::PushBrush(int32_t style, uint32_t colour) {
    brushes_.push_back(canvas_.SelectBrush(CRirBrush{colour, false, style}, true) != 0);
}

void CKeisenCanvasPainter::PopBrush() {
    if (brushes_.empty()) return;
    if (brushes_.back()) static_cast<void>(canvas_.PopBrush(true));
    brushes_.pop_back();
}

void CKeisenCanvasPainter::Fill(const plat::gfx::Rect& rect, int32_t style, uint32_t colour) {
    // Drawing reports nothing: a brush or fill the canvas refuses leaves the cell unfilled.
    if (canvas_.SelectBrush(CRirBrush{colour, false, style}, true) == 0) return;
    // This brush is selected and popped within the call, so it needs no entry in brushes_.
    if (canvas_.BeginFill(0, false) != 0) {
        static_cast<void>(canvas_.DrawRectangle(rect, true));
        static_cast<void>(canvas_.EndFill());
    }
    static_cast<void>(canvas_.PopBrush(true));
}

uint32_t CKeisenCanvasPainter::DeviceColour(uint32_t colour) { return RuledLineDeviceColour(canvas_, colour); }

}  // namespace vlk
