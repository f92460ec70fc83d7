#pragma once
// The connector of a ruled-line object: a line from one corner of its rectangle to the opposite
// one, straight along one side with rounded ends, or bent in two halves with rounded elbows
// (radius at most 200 units).

#include <cstdint>

#include "control/view/objects/object_line_drawer.h"
#include "platform/gfx/geometry.h"

namespace vlk {

struct CConnectorShape {
    int32_t bent = 0;            // 1 when the object's sub-type is not 0
    int32_t hasCornerPoint = 0;  // 1 when the sub-type is 2
    int32_t orientation = 0;     // 0 to 3
    plat::gfx::Point cornerPoint;  // layout coordinates; only with a bent shape and a corner point

    // From the object's sub-type and direction code (turned one step, 3 to 0, in vertical
    // writing) and its stored point already converted by the layout interface.
    static CConnectorShape Make(int32_t subType, int32_t direction, bool vertical, plat::gfx::Point convertedPoint);
};

class CConnectorLineDrawer final : public CObjectLineDrawer {
public:
    // The end points hold the unit rectangle (left, top, right, bottom).
    CConnectorLineDrawer(const plat::gfx::Rect& unitRect, const CConnectorShape& shape, const CObjectLinePen& linePen,
                         const CLineEndKnob& endKnob);

protected:
    void DrawLine(CRirCanvas& canvas) override;

private:
    CConnectorShape shape_;
};

}  // namespace vlk
