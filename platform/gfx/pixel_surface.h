#pragma once
// A block of RGB24 pixels (cairo image surface, one 32-bit word a pixel, 0x00RRGGBB): the pixels
// of a top-level window or of a bitmap. A large one (a window's, or the bitmap a window is painted
// through) lies on huge pages where the system offers them (page_block.h).

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"
#include "platform/util/page_block.h"

namespace plat::gfx {

// The largest side and pixel count a surface may have; larger requests are refused.
constexpr int32_t kMaxSurfaceSide = 32767;
constexpr int64_t kMaxSurfacePixels = int64_t{1} << 25;

class PixelSurface {
public:
    // Null when a side is below 1 or the size exceeds the limits, or cairo cannot allocate.
    static std::unique_ptr<PixelSurface> Create(Size size, Colour background);
    ~PixelSurface();
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    Size Extent() const { return size_; }
    Rect Bounds() const { return {0, 0, size_.width, size_.height}; }
    cairo_surface_t* Cairo() const { return surface_; }

    // Row access; callers flush cairo first (Flush) and mark their changes (MarkDirty).
    uint32_t* Row(int32_t y);
    const uint32_t* Row(int32_t y) const;
    void Flush() const { cairo_surface_flush(surface_); }
    void MarkDirty() { cairo_surface_mark_dirty(surface_); }

    Colour ColourAt(Point p) const;
    void FillRect(const Rect& rect, Colour colour);
    // Moves the pixels of rect by (dx, dy), cut to rect at the destination; the uncovered part
    // keeps its old pixels.
    void Scroll(const Rect& rect, int32_t dx, int32_t dy);

private:
    PixelSurface(cairo_surface_t* surface, Size size, PageBlock pixels)
        : pixels_(std::move(pixels)), surface_(surface), size_(size) {}
    PageBlock pixels_;  // the pixels of a large surface; cairo's own for a small one
    cairo_surface_t* surface_;
    Size size_;
};

// A part of a surface that a device draws on: device pixel (0, 0) lies at offset, and nothing
// outside bounds (surface pixels) is touched. A child window's device is such a view of its
// top-level window's surface.
struct SurfaceView {
    PixelSurface* surface = nullptr;
    Point offset;
    Rect bounds;
};

}  // namespace plat::gfx
