#pragma once
// What a sheet paints through: the target device context (the caller's, or a client context
// of the sheet that the context made itself) and, for off-screen painting, a memory bitmap
// covering the area's right and bottom coordinates, copied to the target afterwards. The
// control's palette is selected into the target and realised.

#include <cstdint>
#include <memory>

#include "control/view/canvas/device_context.h"
#include "platform/gfx/device.h"
#include "platform/gfx/geometry.h"
#include "platform/win/window_dc.h"

namespace vlk {

class CTileSheet;

class CSheetPaintContext {
public:
    // Makes a context over `dc` (null: a client DC of the sheet's window, owned), with the
    // palette selected and realised, and with `offscreen` a memory bitmap for `area` (null: the
    // client rectangle). Null when the sheet has no window or the bitmap cannot be made.
    static std::unique_ptr<CSheetPaintContext> Make(CTileSheet& sheet, const DeviceContext* dc, bool offscreen,
                                                    const plat::gfx::Rect* area);
    ~CSheetPaintContext();
    CSheetPaintContext(const CSheetPaintContext&) = delete;
    CSheetPaintContext& operator=(const CSheetPaintContext&) = delete;

    bool IsOffscreen() const { return offscreen_; }
    // The context drawing goes to: the memory bitmap's when off-screen, else the target's.
    const DeviceContext& GetDrawingDC() const { return offscreen_ ? memory_ : target_; }
    // The context that receives the picture; its device is null when the context has none
    // (an owned client context is let go once the bitmap exists).
    const DeviceContext& GetTargetDC() const { return target_; }
    bool OwnsTarget() const { return ownedTarget_ != nullptr; }
    // The device rectangle the bitmap covers (client coordinates).
    const plat::gfx::Rect& GetArea() const { return area_; }
    CTileSheet& GetSheet() const { return sheet_; }
    // Copies `rect` (device) of the bitmap to the window at the same coordinates: to the target,
    // or to a new client context (with the palette) when there is none. False when not
    // off-screen or the copy fails.
    [[nodiscard]] bool CopyToWindow(const plat::gfx::Rect& rect);

private:
    explicit CSheetPaintContext(CTileSheet& sheet) : sheet_(sheet) {}
    void SelectPalette(plat::gfx::Device& device) const;

    bool offscreen_ = false;
    std::unique_ptr<plat::gfx::Device> memoryDevice_;
    DeviceContext memory_;
    DeviceContext target_;
    plat::gfx::Rect area_;
    CTileSheet& sheet_;
    std::unique_ptr<plat::win::WindowDC> ownedTarget_;
};

}  // namespace vlk
