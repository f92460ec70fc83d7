/*
 * Turns the canvas's pen and brush descriptions into graphics objects, keeping only the low 24
 * bits of a colour.
 */
#include "control/view/canvas/rir_attributes.h"

namespace vlk {

plat::gfx::Pen MakeGfxPen(const CRirPen& pen) {
    using plat::gfx::PenStyle;
    PenStyle style = PenStyle::kSolid;
    if (pen.hollow) {
        style = PenStyle::kNull;
    } else if (pen.style >= 1 && pen.style <= 4) {
        // The four style numbers must match PenStyle's values.
        style = static_cast<PenStyle>(pen.style);
    }
    return plat::gfx::Pen{style, pen.width, pen.colour & 0xFFFFFF};
}

plat::gfx::Brush MakeGfxBrush(const CRirBrush& brush) {
    return plat::gfx::Brush{brush.hollow, brush.colour & 0xFFFFFF, brush.kind};
}

}  // namespace vlk
