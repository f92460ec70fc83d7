/*
 * Sets up the surfaces a sheet is painted through and moves a finished off-screen picture to the
 * window. Make settles the target first and then, if asked, the bitmap. The caller draws on the
 * drawing context and, when off-screen, calls CopyToWindow for the part to show. Bitmap and window
 * share one coordinate system, so no offset is applied anywhere.
 */
#include "control/window/sheets/sheet_paint_context.h"

#include <new>

#include "control/core/shell/vireon_control.h"
#include "control/window/sheets/tile_sheet.h"
#include "platform/gfx/devices.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Rect;

namespace {

// The block transfer that copies the source.
constexpr uint32_t kSrcCopy = 0x00CC0020;

}  // namespace

std::unique_ptr<CSheetPaintContext> CSheetPaintContext::Make(CTileSheet& sheet, const DeviceContext* dc, bool offscreen,
                                                             const Rect* area) {
    const plat::win::WindowHandle window = sheet.GetHandle();
    if (window == 0) return nullptr;
    std::unique_ptr<CSheetPaintContext> context(new (std::nothrow) CSheetPaintContext(sheet));
    if (context == nullptr) return nullptr;
    if (dc != nullptr && dc->device != nullptr) {
        // Only the pointer to the caller's device is held, so that device must outlive this
        // context.
        context->target_ = *dc;
    } else {
        context->ownedTarget_ = plat::win::WindowDC::Get(window);
        if (context->ownedTarget_ == nullptr) return nullptr;
        context->target_ = DeviceContext{&context->ownedTarget_->GetDevice(), context->ownedTarget_->GetSurface()};
    }
    context->SelectPalette(*context->target_.device);
    if (!offscreen) return context;

    const auto client = plat::win::GetClientRect(window);
    context->area_ = area != nullptr ? *area : client.value_or(Rect{});
    // The bitmap starts at 0,0, not at the area's corner, so window coordinates hold in it
    // unchanged: an area of 100,50,300,200 gives a bitmap 300 wide and 200 high.
    const Rect bitmapRect{0, 0, context->area_.right, context->area_.bottom};
    if (bitmapRect.IsEmpty()) return nullptr;
    context->memoryDevice_ = plat::gfx::CreateBitmapDevice(bitmapRect, 24, plat::gfx::kWhite);
    if (context->memoryDevice_ == nullptr || context->memoryDevice_->Pixels() == nullptr) return nullptr;
    context->SelectPalette(*context->memoryDevice_);
    context->memory_ = DeviceContext{context->memoryDevice_.get(),
                                     plat::gfx::SurfaceView{context->memoryDevice_->Pixels(), {}, bitmapRect}};
    context->offscreen_ = true;
    // The bitmap holds the picture now; an own client context is made again for the copy.
    if (context->ownedTarget_ != nullptr) {
        context->ownedTarget_.reset();
        // The old target pointed into the context just released. A null device is also what makes
        // CopyToWindow fetch a new one.
        context->target_ = DeviceContext{};
    }
    return context;
}

CSheetPaintContext::~CSheetPaintContext() = default;

void CSheetPaintContext::SelectPalette(plat::gfx::Device& device) const {
    const CVireonControl* control = sheet_.GetControl();
    const plat::gfx::Palette* palette = control != nullptr ? control->GetControlPalette() : nullptr;
    if (palette == nullptr) return;
    (void)device.SelectPalette(palette);
    (void)device.RealizePalette();
}

bool CSheetPaintContext::CopyToWindow(const Rect& rect) {
    if (!offscreen_ || memoryDevice_ == nullptr) return false;
    // Declared out here because `target` may point into it until the transfer is done.
    std::unique_ptr<plat::win::WindowDC> client;
    plat::gfx::Device* target = target_.device;
    if (target == nullptr) {
        client = plat::win::WindowDC::Get(sheet_.GetHandle());
        if (client == nullptr) return false;
        SelectPalette(client->GetDevice());
        target = &client->GetDevice();
    }
    // With an area ending at 300,200, a request for 250,150,400,260 is cut to 250,150,300,200. A
    // request wholly outside the bitmap counts as success.
    const Rect copy = rect.Intersect(Rect{0, 0, area_.right, area_.bottom});
    if (copy.IsEmpty()) return true;
    return target->BitBlt({copy.left, copy.top},
                          {static_cast<int32_t>(copy.Width()), static_cast<int32_t>(copy.Height())}, *memoryDevice_,
                          {copy.left, copy.top}, kSrcCopy);
}

}  // namespace vlk
