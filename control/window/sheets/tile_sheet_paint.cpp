// The sheet's paint context: where a paint draws (the target or an off-screen bitmap).

#include "control/view/canvas/rir_canvas.h"
#include "control/window/sheets/sheet_paint_context.h"
#include "control/window/sheets/tile_sheet.h"

namespace vlk {

CSheetPaintContext* CTileSheet::GetPaintContext() { return paintContext_.get(); }

CSheetPaintContext* CTileSheet::CreatePaintContext(const DeviceContext* dc, int32_t offscreen,
                                                   const plat::gfx::Rect* rect, int32_t attach) {
    if (paintContext_ != nullptr) return nullptr;
    paintContext_ = CSheetPaintContext::Make(*this, dc, offscreen != 0, rect);
    if (paintContext_ == nullptr) return nullptr;
    if (attach != 0 && canvas_ != nullptr && canvas_->AttachDC(paintContext_->GetDrawingDC()) != 0) {
        paintContextAttached_ = 1;
    }
    return paintContext_.get();
}

void CTileSheet::ReleasePaintContext() {
    if (paintContextAttached_ != 0 && canvas_ != nullptr) (void)canvas_->DetachDC();
    paintContextAttached_ = 0;
    paintContext_.reset();
}

bool CTileSheet::IsPaintContextAttached() { return paintContextAttached_ != 0; }

}  // namespace vlk
