/*
 * Builds the panning mark as a list of pixel offsets and inverts those pixels directly on the
 * window's surface. Because inversion undoes itself, the caller erases the mark by calling again
 * with the same window, anchor and id. No state is kept here, so the caller has to remember the
 * anchor and id while the mark is up.
 */
#include "control/window/sheets/pan_mark.h"

#include <cstdlib>
#include <memory>

#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// The dot's half side and the triangles' height and their distance from the anchor.
constexpr int32_t kDotHalf = 1;
constexpr int32_t kTriangleHeight = 5;
constexpr int32_t kTriangleGap = 4;

}  // namespace

// No offset may appear twice, since a second inversion would cancel the first. The dot covers -1
// to 1 and the triangles 5 to 9 along the axis, so they cannot overlap.
std::vector<plat::gfx::Point> PanMarkPixels(uint32_t bitmapId) {
    if (bitmapId != kPanMarkVertical && bitmapId != kPanMarkHorizontal) return {};
    const bool vertical = bitmapId == kPanMarkVertical;
    std::vector<plat::gfx::Point> pixels;
    for (int32_t a = -kDotHalf; a <= kDotHalf; ++a) {
        for (int32_t b = -kDotHalf; b <= kDotHalf; ++b) pixels.push_back({a, b});
    }
    // Each triangle points away from the anchor: its tip row is one pixel wide, its base row
    // (next to the anchor) 2 x (height - 1) + 1.
    for (const int32_t side : {-1, 1}) {
        for (int32_t row = 0; row < kTriangleHeight; ++row) {
            // Row 0 is the tip, 4 + 5 - 0 = 9 pixels from the anchor and one pixel wide; row 4 is
            // the base, 5 pixels away and 9 wide.
            const int32_t along = side * (kTriangleGap + kTriangleHeight - row);
            const int32_t half = row;
            for (int32_t across = -half; across <= half; ++across) {
                pixels.push_back(vertical ? plat::gfx::Point{across, along} : plat::gfx::Point{along, across});
            }
        }
    }
    return pixels;
}

void InvertPanMark(plat::win::WindowHandle window, plat::gfx::Point anchor, uint32_t bitmapId) {
    const std::unique_ptr<plat::win::WindowDC> dc = plat::win::WindowDC::Get(window);
    const auto client = plat::win::GetClientRect(window);
    if (dc == nullptr || !client) return;
    const plat::gfx::SurfaceView view = dc->GetSurface();
    if (view.surface == nullptr) return;
    // Pending drawing has to reach the pixels before they are changed directly, or it could land
    // on top of the mark.
    view.surface->Flush();
    for (const plat::gfx::Point offset : PanMarkPixels(bitmapId)) {
        // The sum is taken in 64 bits so that an anchor near the integer limits cannot overflow
        // before the range checks.
        const int64_t x = int64_t{anchor.x} + offset.x;
        const int64_t y = int64_t{anchor.y} + offset.y;
        if (x < client->left || x >= client->right || y < client->top || y >= client->bottom) continue;
        const int64_t sx = x + view.offset.x;
        const int64_t sy = y + view.offset.y;
        // The client test alone is not enough: after the shift to surface coordinates the pixel
        // must also lie within the view's bounds before its row is indexed.
        if (sx < view.bounds.left || sx >= view.bounds.right || sy < view.bounds.top || sy >= view.bounds.bottom) continue;
        // Flips the low 24 bits and leaves the top byte as it was.
        view.surface->Row(static_cast<int32_t>(sy))[sx] ^= 0xFFFFFF;
    }
    view.surface->MarkDirty();
}

}  // namespace vlk
