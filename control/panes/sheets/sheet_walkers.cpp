#include "control/panes/sheets/sheet_walkers.h"

#include <algorithm>

namespace vlk {

namespace gfx = plat::gfx;

namespace {

// The thinnest top band of a frame ring, and how far the ring widens on each side, in points.
constexpr int32_t kRingMinTop = 4;
constexpr int32_t kRingWidening = 2;

int32_t Edge(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Each side moved outwards by `by` (inwards for a negative value).
gfx::Rect Inflate(const gfx::Rect& rect, int32_t by) {
    return {Edge(int64_t{rect.left} - by), Edge(int64_t{rect.top} - by), Edge(int64_t{rect.right} + by),
            Edge(int64_t{rect.bottom} + by)};
}

}  // namespace

FrameRing WidenFrameRing(const FrameRing& ring) {
    FrameRing out{ring.outer.Normalised(), ring.inner.Normalised()};
    const int64_t top = int64_t{out.inner.top} - out.outer.top;
    if (top < kRingMinTop) {
        const int64_t half = (kRingMinTop - top + 1) / 2;
        out.outer.top = Edge(out.outer.top - half);
        out.inner.top = Edge(out.inner.top + half + 1);
    }
    out.outer = Inflate(out.outer, kRingWidening);
    out.inner = Inflate(out.inner, -kRingWidening);
    return out;
}

}  // namespace vlk
