// What the host sees of a control's active sheet on screen: its pixels, light or dark.

#include <algorithm>
#include <string>

#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/win/windows.h"

namespace khost {

namespace {

// The largest rectangle answered, in pixels a side.
constexpr int32_t kMaxSide = 200;

// Compares the unweighted sum of the three colour bytes with 3 * 0x80 = 384. Grey 0x808080 sums to
// exactly 384 and is light, while a single full channel sums to 255 and is dark.
bool IsDark(plat::gfx::Colour colour) {
    const uint32_t sum = (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF);
    return sum < 3 * 0x80;
}

}  // namespace

void CHostObject::SheetPixels(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t left = args.GetItem(0)->ToLong();
    const int32_t top = args.GetItem(1)->ToLong();
    // An oversized rectangle is cut, not refused: left 10 and right 500 give right 210, so a row
    // has at most 200 pixels.
    const int32_t right = std::min(args.GetItem(2)->ToLong(), left + kMaxSide);
    const int32_t bottom = std::min(args.GetItem(3)->ToLong(), top + kMaxSide);
    CControlContainer* container = args.GetCount() > 4 ? ControlNumbered(args.GetItem(4)->ToLong()) : InputTarget();
    const plat::win::WindowHandle sheet = container != nullptr ? container->Control()->GetActiveSheet() : 0;
    const plat::gfx::SurfaceView view = sheet != 0 ? plat::win::GetWindowSurface(sheet) : plat::gfx::SurfaceView{};
    std::u16string rows;
    if (view.surface != nullptr && left < right && top < bottom) {
        view.surface->Flush();
        const plat::gfx::Rect pixels = view.surface->Bounds();
        for (int32_t y = top; y < bottom; ++y) {
            // The separator precedes each row but the first, so the text never ends in "/".
            if (y > top) rows += u'/';
            for (int32_t x = left; x < right; ++x) {
                // The offset turns the client point into surface coordinates, which the bounds use
                // too.
                const plat::gfx::Point at{view.offset.x + x, view.offset.y + y};
                const bool inside = at.x >= pixels.left && at.x < pixels.right && at.y >= pixels.top && at.y < pixels.bottom;
                // A point off the surface answers "." without a call to ColourAt, so each row
                // keeps its right - left characters.
                rows += inside && IsDark(view.surface->ColourAt(at)) ? u'#' : u'.';
            }
        }
    }
    kelto::CMacroString text;
    text.AssignWide(rows.c_str());
    result.SetString(text);
}

}  // namespace khost
