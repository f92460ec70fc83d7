#pragma once
// A canvas that draws into a bitmap of its own; the bitmap lives as long as the canvas is open.

#include "control/view/canvas/rir_canvas.h"
#include "platform/gfx/pixel_surface.h"

namespace vlk {

class CBmpCanvas : public CRirCanvas {
public:
    ~CBmpCanvas() override;

    // A bitmap of rect's size at 1, 3, 8 or 24 bits per pixel on white; logical (rect.left,
    // rect.top) falls on its first pixel. 0, and nothing handed out, for another depth, a size
    // that cannot be backed or a canvas already open.
    [[nodiscard]] int32_t OpenBitmap(plat::gfx::PixelSurface*& bitmap, const plat::gfx::Rect& rect, int32_t kind);
};

}  // namespace vlk
