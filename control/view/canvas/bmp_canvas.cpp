/*
 * Opens a canvas on a new white bitmap device and hands the caller its pixel surface. Opening is
 * refused while a device is held, and failures leave the pointer null.
 */
#include "control/view/canvas/bmp_canvas.h"

#include "platform/gfx/devices.h"

namespace vlk {

CBmpCanvas::~CBmpCanvas() { (void)Close(); }

int32_t CBmpCanvas::OpenBitmap(plat::gfx::PixelSurface*& bitmap, const plat::gfx::Rect& rect, int32_t kind) {
    bitmap = nullptr;
    if (GetDevice() || (kind != 1 && kind != 3 && kind != 8 && kind != 24)) return Report(false);
    AdoptDevice(plat::gfx::CreateBitmapDevice(rect, kind, plat::gfx::kWhite));
    if (!GetDevice()) return Report(false);
    bitmap = GetDevice()->Pixels();
    return Report(true);
}

}  // namespace vlk
