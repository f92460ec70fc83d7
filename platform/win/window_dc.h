#pragma once
// The device context of a window's client area: a screen device drawing on the window's
// top-level pixels at the window's offset, clipped to the window and its ancestors (and to a
// selected clip region). Device pixel (0, 0) is the client area's top-left corner. A context is
// for the moment: it draws on the top-level window's pixels as they were when it was got, so it
// goes before the window is moved, resized or destroyed.

#include <memory>

#include "platform/gfx/device.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/gfx/region.h"
#include "platform/win/messages.h"

namespace plat::win {

class WindowDC {
public:
    // Null for an unknown window. A window whose drawing is switched off (WM_SETREDRAW 0), or
    // that lies wholly outside its ancestors, gets a context that draws nothing.
    static std::unique_ptr<WindowDC> Get(WindowHandle window);

    WindowHandle GetWindow() const { return window_; }
    gfx::Device& GetDevice() { return *device_; }
    // The window's part of the top-level pixels (what the device draws on).
    gfx::SurfaceView GetSurface() const { return surface_; }
    // Limits drawing to the region (client pixels, copied); null: the whole client area.
    void SelectClipRegion(const gfx::Region* region) { device_->SelectClipRegion(region); }

private:
    WindowDC(WindowHandle window, std::unique_ptr<gfx::Device> device, gfx::SurfaceView surface)
        : window_(window), device_(std::move(device)), surface_(surface) {}

    WindowHandle window_;
    std::unique_ptr<gfx::Device> device_;
    gfx::SurfaceView surface_;
};

}  // namespace plat::win
