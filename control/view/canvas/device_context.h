#pragma once
// A device context as a window's painting hands it out. GDI-style calls draw through its device,
// whose mapping is one logical unit a pixel with the origin at the viewport origin, so a point
// in a canvas's device pixels lands on the context at that point plus the viewport origin. A
// canvas that attaches the context also lets its own device draw on the context's surface.

#include "platform/gfx/device.h"
#include "platform/gfx/pixel_surface.h"

namespace vlk {

struct DeviceContext {
    plat::gfx::Device* device = nullptr;
    plat::gfx::SurfaceView surface;  // no surface: the canvas's device keeps its own pixels
};

}  // namespace vlk
