#include "platform/win/window_dc.h"

#include "platform/gfx/devices.h"
#include "platform/win/windows.h"

namespace plat::win {

std::unique_ptr<WindowDC> WindowDC::Get(WindowHandle window) {
    const std::optional<gfx::Rect> client = GetClientRect(window);
    if (!client) return nullptr;
    std::unique_ptr<gfx::Device> device = gfx::CreateScreenDevice(gfx::ScreenDeviceDescriptor{});
    if (!device) return nullptr;
    // A window with nothing to show (drawing switched off, outside its ancestors) has an empty
    // part of the pixels: its device draws nothing. One without pixels (a top-level window of no
    // size) keeps the device detached.
    const gfx::SurfaceView surface = GetWindowSurface(window);
    if (surface.surface) (void)device->AttachSurface(surface);
    (void)device->SetClipRect(*client, gfx::ClipMode::kReplace);
    return std::unique_ptr<WindowDC>(new WindowDC(window, std::move(device), surface));
}

}  // namespace plat::win
