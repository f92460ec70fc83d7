// The sheet's paint context: where a paint draws (the target or an off-screen bitmap), and the
// rectangles of a paint request.

#include "control/view/canvas/rir_canvas.h"
#include "control/view/paint/paint_geometry.h"
#include "control/window/sheets/sheet_paint_context.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/win/windows.h"

namespace vlk {

// Keeps at most one paint context per sheet and attaches its drawing DC to the canvas. A paint
// either forces a new context or reuses the kept one while it still fits, and release must come
// before creation. PaintRects turns a request into a logical and a device rectangle.
CSheetPaintContext* CTileSheet::GetPaintContext() { return paintContext_.get(); }

CSheetPaintContext* CTileSheet::CreatePaintContext(const DeviceContext* dc, int32_t offscreen,
                                                   const plat::gfx::Rect* rect, int32_t attach) {
    // A held context is never replaced here; callers release it first or get null.
    if (paintContext_ != nullptr) return nullptr;
    paintContext_ = CSheetPaintContext::Make(*this, dc, offscreen != 0, rect);
    if (paintContext_ == nullptr) return nullptr;
    // The flag is set only when the canvas accepts the DC, so release detaches only what was
    // attached.
    if (attach != 0 && canvas_ != nullptr && canvas_->AttachDC(paintContext_->GetDrawingDC()) != 0) {
        paintContextAttached_ = 1;
    }
    return paintContext_.get();
}

CSheetPaintContext* CTileSheet::PaintContextFor(const DeviceContext* dc, int32_t offscreen, const plat::gfx::Rect& device,
                                                bool fresh) {
    if (fresh) {
        ReleasePaintContext();
        return CreatePaintContext(dc, offscreen, &device, 1);
    }
    CSheetPaintContext* kept = GetPaintContext();
    // A kept client context draws where the window's pixels lay when it was got.
    const plat::gfx::SurfaceView target = kept != nullptr ? kept->GetTargetDC().surface : plat::gfx::SurfaceView{};
    const plat::gfx::SurfaceView now = plat::win::GetWindowSurface(GetHandle());
    const bool moved = kept != nullptr && kept->GetTargetDC().device != nullptr &&
                       (target.surface != now.surface || target.offset != now.offset || target.bounds != now.bounds);
    // Reuse needs the same off-screen choice and an unmoved window surface. Otherwise a new
    // context is made without the caller's dc or rectangle.
    if (kept != nullptr && kept->IsOffscreen() == (offscreen != 0) && !moved) return kept;
    ReleasePaintContext();
    return CreatePaintContext(nullptr, offscreen, nullptr, 1);
}

void CTileSheet::ReleasePaintContext() {
    // Detaching comes before the reset, because the canvas still refers to the context's drawing
    // DC.
    if (paintContextAttached_ != 0 && canvas_ != nullptr) (void)canvas_->DetachDC();
    paintContextAttached_ = 0;
    paintContext_.reset();
}

bool CTileSheet::IsPaintContextAttached() { return paintContextAttached_ != 0; }

bool CTileSheet::PaintRects(const plat::gfx::Rect* rect, int32_t grow, plat::gfx::Rect& logical, plat::gfx::Rect& device) {
    if (rect != nullptr && grow) {
        device = *rect;
        return DeviceToLogicalRect(GrownByOne(*rect), logical) != 0;
    }
    // Here the request is logical and returned unchanged, while device is widened: a converted 10,
    // 20, 50, 40 (left, top, right, bottom) becomes 10, 19, 51, 41.
    if (rect != nullptr) {
        plat::gfx::Rect converted;
        if (!LogicalToDeviceRect(*rect, converted)) return false;
        logical = *rect;
        // One pixel more at the top, the right and the bottom; the left stays.
        device = {converted.left, ClampedAdd(converted.top, -1), ClampedAdd(converted.right, 1),
                  ClampedAdd(converted.bottom, 1)};
        return true;
    }
    // Without a rectangle the whole client area is painted, whatever grow says.
    const auto client = plat::win::GetClientRect(GetHandle());
    if (!client) return false;
    device = *client;
    return DeviceToLogicalRect(GrownByOne(*client), logical) != 0;
}

}  // namespace vlk
