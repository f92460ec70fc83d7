#pragma once
// The diagonal of a ruled-line object: a line across its cell from one corner to the opposite
// one, with an arrowhead at either end when the object asks for it.

#include <cstdint>

#include "control/view/objects/object_line_drawer.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CPaneSettingsBlock;

class CArrowHeads {
public:
    virtual ~CArrowHeads() = default;

    // From the object's arrow codes and the current block's diagonalArrowAngle and
    // diagonalArrowLength; a length of -1 is half the area's character height.
    static CArrowHeads Make(int32_t startArrow, int32_t endArrow, const CPaneSettingsBlock& block,
                            int32_t characterHeight);

    // With the arrow pen selected: a start arrow at (x1, y1) pointing away from the line and an
    // end arrow at (x2, y2), each the three-point polyline tip + polar(direction +- half-angle,
    // length) with the offsets truncated towards zero, drawn as the canvas's curve list (mode 0,
    // forced).
    virtual void DrawArrows(CRirCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool Any() const { return startArrow != 0 || endArrow != 0; }

    int32_t startArrow = 0;   // 0 none
    int32_t endArrow = 0;     // 0 none
    int32_t halfAngle = 300;  // tenths of a degree
    int32_t length = 0;       // document units
};

class CDiagonalLineDrawer final : public CObjectLineDrawer {
public:
    // End points from the unit rectangle by orientation (the direction code turned one step,
    // 3 to 0, in vertical writing): 0 top-left to bottom-right, 1 top-right to bottom-left,
    // 2 bottom-right to top-left, 3 bottom-left to top-right; another orientation leaves them
    // at 0 and draws nothing.
    CDiagonalLineDrawer(const plat::gfx::Rect& unitRect, int32_t direction, bool vertical, const CArrowHeads& arrows,
                        const CObjectLinePen& linePen, const CLineEndKnob& endKnob);

protected:
    // The line with the line pen; then, when an arrow is set, the arrows with the arrow pen
    // (canvas line style, drawing colour and width, joins 17 at both ends). All forced.
    void DrawLine(CRirCanvas& canvas) override;

private:
    CArrowHeads arrows_;
    bool valid_ = false;
};

}  // namespace vlk
