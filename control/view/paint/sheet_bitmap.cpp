/*
 * Keeps one paper's pixels in a memory device: Create makes it, GetDC lends it out for drawing,
 * and Blit copies the result to a destination.
 */
#include "control/view/paint/sheet_bitmap.h"

#include "control/view/canvas/rir_canvas.h"
#include "platform/gfx/devices.h"

namespace vlk {

namespace gfx = plat::gfx;

int CSheetBitmap::Create(const gfx::Device* reference, gfx::Colour colour) {
    memory_.reset();
    if (width_ < 1 || height_ < 1) return 0;
    // Only depths 1, 3 and 8 are taken over from the reference; a 32-bit device, like none at all,
    // gives 24.
    const int32_t depth = reference != nullptr && reference->BitsPerPixel() > 0 ? reference->BitsPerPixel() : 24;
    memory_ =
        gfx::CreateBitmapDevice({0, 0, width_, height_}, depth == 1 || depth == 3 || depth == 8 ? depth : 24, colour);
    return memory_ ? 1 : 0;
}

DeviceContext CSheetBitmap::GetDC() const {
    // The context borrows the device and its pixels, so it must not outlive this picture or a
    // further Create.
    DeviceContext dc;
    dc.device = memory_.get();
    if (memory_ && memory_->Pixels() != nullptr) {
        dc.surface = {memory_->Pixels(), {0, 0}, memory_->Pixels()->Bounds()};
    }
    return dc;
}

int CSheetBitmap::Blit(gfx::Device& dest, int32_t x, int32_t y, CRirCanvas* canvas, gfx::Point origin,
                       const gfx::Rect& clip) {
    if (!memory_) return 0;
    const bool framed = canvas != nullptr && !clip.IsEmpty();
    gfx::Point savedOrigin;
    if (framed) {
        if (!canvas->GetOrigin(savedOrigin) || !canvas->SetOrigin(origin.x, origin.y, true) ||
            !canvas->PushClip(clip, gfx::ClipMode::kReplace, false, kClipContext)) {
            (void)canvas->SetOrigin(savedOrigin.x, savedOrigin.y, true);
            return 0;
        }
    }
    // The result is held back so that clip and origin are restored even when the copy fails.
    const bool ok = dest.BitBlt({x, y}, {width_, height_}, *memory_, {0, 0}, kRopSourceCopy);
    if (framed) {
        (void)canvas->PopClip(kClipContext);
        (void)canvas->SetOrigin(savedOrigin.x, savedOrigin.y, true);
    }
    return ok ? 1 : 0;
}

}  // namespace vlk
