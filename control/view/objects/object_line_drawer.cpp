/*
 * Builds the pens for ruled-line objects and drawn lines, and draws such a line with its end
 * knobs. A pen is filled from the view settings by one of two factories, then held by a drawer
 * whose derived class supplies the line itself through DrawLine. Draw wraps line and knobs in one
 * pushed canvas mode, and each successful push or selection is matched by a pop.
 */
#include "control/view/objects/object_line_drawer.h"

#include "control/areas/area_geometry.h"
#include "control/view/canvas/prn_canvas.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/canvas/rir_ext_pen.h"
#include "control/view/panes/view_settings.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kLightStyle = 15;
constexpr int32_t kLightMix = 60;
constexpr uint32_t kMarkSingleLines = 0x4000;
constexpr gfx::Colour kHiddenColour = 0xFFFFFFFF;

}  // namespace

CObjectLinePen CObjectLinePen::ForRuledObject(int32_t objectStyle, gfx::Colour objectColour, int32_t lineWidth,
                                              const CViewSettings& settings) {
    CObjectLinePen pen;
    // The flag overrides whatever style the object has, so a style 15 object also loses its colour
    // mix and extra width while it is set.
    pen.styleCode = (settings.Current().markFlags & kMarkSingleLines) != 0 ? 1 : objectStyle;
    // Zero counts as no colour of its own, so such an object follows the character colour.
    pen.color = objectColour != 0 ? objectColour : settings.GetCharColor(kTargetCurrent);
    pen.width = lineWidth;
    pen.backColor = settings.GetBackgroundColorForType(kTargetCurrent);
    return pen;
}

CObjectLinePen CObjectLinePen::ForDrawnLine(int32_t styleCode, int32_t width, const CViewSettings& settings) {
    CObjectLinePen pen;
    pen.styleCode = styleCode;
    pen.width = width;
    pen.color = settings.GetCharColor(kTargetCurrent);
    pen.backColor = settings.GetBackgroundColorForType(kTargetCurrent);
    return pen;
}

int32_t CObjectLinePen::GetCanvasLineStyle() const { return ExtPenPlainKind(styleCode); }

gfx::Colour CObjectLinePen::GetDrawColor(const CRirCanvas& canvas) const {
    if (styleCode == kLightStyle && dynamic_cast<const CPrnCanvas*>(&canvas) == nullptr)
        return gfx::MixColours(color, backColor, kLightMix);
    return color;
}

int32_t CObjectLinePen::GetDrawWidth() const {
    // Multiplied in 64 bits so the product cannot overflow before the division, which truncates:
    // width 10 gives 13, width 1 stays 1.
    return styleCode == kLightStyle ? static_cast<int32_t>(int64_t{width} * 4 / 3) : width;
}

void CLineEndKnob::Draw(CRirCanvas& canvas, int32_t x, int32_t y) const {
    // Halves truncate, so width 300 at x 1000 spans 850 to 1150, while width 5 reaches only 2 to
    // each side. Near the ends of the 32-bit range the edges stop there instead of wrapping round.
    const gfx::Rect box{plat::SaturateInt32(int64_t{x} - width / 2), plat::SaturateInt32(int64_t{y} - height / 2),
                        plat::SaturateInt32(int64_t{x} + width / 2), plat::SaturateInt32(int64_t{y} + height / 2)};
    if (!canvas.SelectPen(CRirPen{0, 0, color, false}, true)) return;
    if (canvas.SelectBrush(CRirBrush{color, false}, true)) {
        (void)canvas.DrawRectangle(box, true);
        (void)canvas.PopBrush(true);
    }
    (void)canvas.PopPen(true);
}

void CObjectLineDrawer::Draw(CRirCanvas& canvas, bool withLine, bool withKnobs) {
    if (!canvas.PushMode(CRirMode{gfx::kRopCopy, 1, 0, backColor}, true)) return;
    if (withLine) DrawLine(canvas);
    if (withKnobs) {
        // Knobs come after the line so that they lie over its ends.
        knob.Draw(canvas, x1, y1);
        knob.Draw(canvas, x2, y2);
    }
    (void)canvas.PopMode(true);
}

void CObjectLineDrawer::DrawHidden(CRirCanvas& canvas, bool withLine, bool withKnobs) {
    const gfx::Colour penColour = pen.color, knobColour = knob.color;
    // Draw and LinePen read these members at the time of drawing, so swapping them here is enough;
    // both must be put back for the next ordinary Draw.
    pen.color = knob.color = kHiddenColour;
    Draw(canvas, withLine, withKnobs);
    pen.color = penColour;
    knob.color = knobColour;
}

CRirExtPen CObjectLineDrawer::LinePen() const { return CRirExtPen(pen.styleCode, pen.color, pen.width); }

}  // namespace vlk
