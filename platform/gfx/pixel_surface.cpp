/*
 * Keeps a window's or bitmap's pixels in a cairo image surface and also works on them directly as
 * 32-bit words. Create picks where the pixels lie, and fills them with the background. Direct
 * access goes between a flush, which finishes cairo's pending drawing, and MarkDirty, which tells
 * cairo of the changes.
 */
#include "platform/gfx/pixel_surface.h"

#include <cstring>

#include "platform/gfx/cairo_handles.h"

namespace plat::gfx {

namespace {

// Surfaces of at least this many bytes take their pixels from a page block.
constexpr size_t kPageBlockSurfaceBytes = size_t{1} << 20;

}  // namespace

std::unique_ptr<PixelSurface> PixelSurface::Create(Size size, Colour background) {
    if (size.width < 1 || size.height < 1 || size.width > kMaxSurfaceSide || size.height > kMaxSurfaceSide ||
        int64_t{size.width} * size.height > kMaxSurfacePixels)
        return nullptr;
    // Cairo accepts foreign pixels only with a stride it finds suitable, so it is asked for one.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, size.width);
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(size.height);
    // 512 by 512 pixels take 2048 * 512 = 1048576 bytes and just reach the limit. When no page
    // block is to be had, cairo allocates the pixels itself.
    PageBlock pixels = bytes >= kPageBlockSurfaceBytes ? AllocatePageBlock(bytes) : PageBlock();
    CairoSurface s(pixels ? cairo_image_surface_create_for_data(pixels.get(), CAIRO_FORMAT_RGB24, size.width,
                                                                size.height, stride)
                          : cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    std::unique_ptr<PixelSurface> surface(new PixelSurface(s.get(), size, std::move(pixels)));
    (void)s.release();  // the surface object owns it now
    surface->FillRect(surface->Bounds(), background);
    return surface;
}

// The body runs before the members are destroyed, so the cairo surface is gone before pixels_
// frees the memory it draws on.
PixelSurface::~PixelSurface() { cairo_surface_destroy(surface_); }

uint32_t* PixelSurface::Row(int32_t y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                       static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_));
}

const uint32_t* PixelSurface::Row(int32_t y) const { return const_cast<PixelSurface*>(this)->Row(y); }

Colour PixelSurface::ColourAt(Point p) const {
    if (p.x < 0 || p.y < 0 || p.x >= size_.width || p.y >= size_.height) return kBlack;
    Flush();
    // The top byte of an RGB24 word is unused and may hold anything, so it is masked off.
    return ColourOfPixel(Row(p.y)[p.x] & 0xFFFFFF);
}

void PixelSurface::FillRect(const Rect& rect, Colour colour) {
    const Rect r = rect.Normalised().Intersect(Bounds());
    if (r.IsEmpty()) return;
    Flush();
    const uint32_t pixel = PixelOf(colour);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* row = Row(y);
        for (int32_t x = r.left; x < r.right; ++x) row[x] = pixel;
    }
    MarkDirty();
}

void PixelSurface::Scroll(const Rect& rect, int32_t dx, int32_t dy) {
    const Rect area = rect.Normalised().Intersect(Bounds());
    if (area.IsEmpty()) return;
    // The destination is the moved area cut to the area; its source lies inside the area.
    const Rect dest = area.Moved(dx, dy).Intersect(area);
    if (dest.IsEmpty()) return;
    Flush();
    const size_t rowBytes = static_cast<size_t>(dest.Width()) * sizeof(uint32_t);
    const auto copyRow = [&](int32_t y) {
        std::memmove(Row(y) + dest.left, Row(y - dy) + (dest.left - dx), rowBytes);
    };
    // Rows are copied so that none is overwritten before it has been read. Moving down by 1, row 2
    // takes row 1 before row 1 takes row 0. With dy 0 source and destination share a row, which
    // memmove allows.
    if (dy > 0) {
        for (int32_t y = dest.bottom - 1; y >= dest.top; --y) copyRow(y);
    } else {
        for (int32_t y = dest.top; y < dest.bottom; ++y) copyRow(y);
    }
    MarkDirty();
}

}  // namespace plat::gfx
