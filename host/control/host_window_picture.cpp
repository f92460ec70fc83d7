// What the host sees of a control's window as a picture: the window written as a PNG, and the
// pixels of one colour counted in a rectangle of its active sheet; what waits to be painted is
// painted first.

#include <algorithm>
#include <string>

#include "control/core/shell/vireon_control.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
#include "host/objects/host_value.h"
#include "host/screen/screen_window.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/util/utf16_string.h"
#include "platform/win/windows.h"

namespace khost {

namespace {

// The largest rectangle counted, in pixels a side.
constexpr int32_t kMaxCountedSide = 2000;

}  // namespace

void CHostObject::WindowPng(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::string path = plat::Utf16ToUtf8(ArgumentText(args, 0));
    CControlContainer* container = args.GetCount() > 1 ? ControlNumbered(args.GetItem(1)->ToLong()) : InputTarget();
    if (container != nullptr) screen::PaintPending(container->FrameWindow());
    const bool written = container != nullptr && !path.empty() && screen::WriteWindowPng(container->FrameWindow(), path);
    result.SetBool(written ? 1 : 0);
}

void CHostObject::SheetColourCount(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t left = args.GetItem(0)->ToLong();
    const int32_t top = args.GetItem(1)->ToLong();
    const int32_t right = std::min(args.GetItem(2)->ToLong(), left + kMaxCountedSide);
    const int32_t bottom = std::min(args.GetItem(3)->ToLong(), top + kMaxCountedSide);
    const auto colour = static_cast<plat::gfx::Colour>(args.GetItem(4)->ToLong()) & 0xFFFFFF;
    CControlContainer* container = args.GetCount() > 5 ? ControlNumbered(args.GetItem(5)->ToLong()) : InputTarget();
    const plat::win::WindowHandle sheet = container != nullptr ? container->Control()->GetActiveSheet() : 0;
    if (sheet != 0) screen::PaintPending(sheet);
    const plat::gfx::SurfaceView view = sheet != 0 ? plat::win::GetWindowSurface(sheet) : plat::gfx::SurfaceView{};
    int32_t count = 0;
    if (view.surface != nullptr) {
        view.surface->Flush();
        const plat::gfx::Rect pixels = view.surface->Bounds();
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                const plat::gfx::Point at{view.offset.x + x, view.offset.y + y};
                const bool inside = at.x >= pixels.left && at.x < pixels.right && at.y >= pixels.top && at.y < pixels.bottom;
                if (inside && (view.surface->ColourAt(at) & 0xFFFFFF) == colour) ++count;
            }
        }
    }
    result.SetLong(count);
}

}  // namespace khost
