#pragma once
// The painter of ruled lines on a canvas: extended pens selected and popped on the canvas's
// stack, lines, four-pen rectangles and cell fills drawn on the library path.

#include <vector>

#include "control/view/decorations/keisen_entries.h"

namespace vlk {

class CRirCanvas;

class CKeisenCanvasPainter final : public IKeisenPainter {
public:
    explicit CKeisenCanvasPainter(CRirCanvas& canvas) : canvas_(canvas) {}
    void PushPen(const CRirPenTriple& pen) override;
    void PopPen() override;
    void Line(plat::gfx::Point from, plat::gfx::Point to) override;
    void RuledRect(const plat::gfx::Rect& rect, const KeisenRectPens& pens, int32_t kind) override;
    void PushBrush(int32_t style, uint32_t colour) override;
    void PopBrush() override;
    void Fill(const plat::gfx::Rect& rect, int32_t style, uint32_t colour) override;
    uint32_t DeviceColour(uint32_t colour) override;

private:
    CRirCanvas& canvas_;
    // Whether each push selected something, so that a pop undoes only what a push did.
    std::vector<bool> pens_;
    std::vector<bool> brushes_;
};

}  // namespace vlk
