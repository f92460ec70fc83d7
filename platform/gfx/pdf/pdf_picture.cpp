/*
 * Renders the visible part of a picture into an image surface and unpacks it into separate colour
 * and alpha bytes. The size is chosen first, scaled down where the pixel budget or the side limit
 * demands it. Painting then goes through a matrix that maps the visible part onto the whole
 * surface. Finally the premultiplied pixels are converted, and the alpha is dropped if they all
 * prove opaque.
 */
#include "platform/gfx/pdf/pdf_picture.h"

#include <cmath>
#include <new>

#include "platform/gfx/cairo_handles.h"
#include "platform/gfx/colour.h"
#include "platform/util/word_packing.h"

namespace plat::gfx::pdf {

std::optional<PictureImage> RenderPicture(const Picture& picture, const Rect& target, const Rect& visible) {
    if (visible.IsEmpty()) return std::nullopt;
    // Multiplied as doubles, since the product of two sides can exceed 32 bits.
    const double area = static_cast<double>(visible.Width()) * static_cast<double>(visible.Height());
    // Within the pixel budget, and within the sides an image surface may have.
    constexpr double kMaxSide = 32767;
    // The root shares the reduction between both sides: 4096 by 2048 is four times the budget, so
    // the scale is 0.5 and the result 2048 by 1024.
    const double scale = std::fmin(std::fmin(1.0, std::sqrt(static_cast<double>(kMaxPicturePixels) / area)),
                                   std::fmin(kMaxSide / static_cast<double>(visible.Width()),
                                             kMaxSide / static_cast<double>(visible.Height())));
    // Rounding down keeps to the limits; a very thin side still gets one pixel.
    const auto width = static_cast<int32_t>(std::fmax(1, std::floor(visible.Width() * scale)));
    const auto height = static_cast<int32_t>(std::fmax(1, std::floor(visible.Height() * scale)));
    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    {
        const CairoContext cr(cairo_create(surface.get()));
        // Scales by the rounded sizes rather than by `scale`, so that the visible part fills the
        // surface exactly.
        cairo_scale(cr.get(), width / static_cast<double>(visible.Width()), height / static_cast<double>(visible.Height()));
        cairo_translate(cr.get(), -double{1.0} * visible.left, -double{1.0} * visible.top);
        picture.PaintInto(cr.get(), target);
    }
    // cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    PictureImage image;
    image.width = width;
    image.height = height;
    const size_t pixels = size_t(width) * size_t(height);
    try {
        image.rgb.resize(pixels * 3);
        image.alpha.resize(pixels);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    bool opaque = true;
    for (int32_t y = 0; y < height; ++y) {
        // Rows are found by the stride, which cairo chooses and which may exceed the row's pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = ByteOf(p, 3);
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            image.alpha[at] = static_cast<uint8_t>(a);
            opaque = opaque && a == 255;
            // Premultiplied in the surface; back to plain colour.
            const Colour colour = ColourOfPixel(p);
            const uint8_t channels[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = channels[k];
                // Divides by alpha with rounding: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
                // Zero alpha would divide by zero, and a channel above its alpha is held to 255.
                image.rgb[at * 3 + k] = static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (v * 255 + a / 2) / a));
            }
        }
    }
    if (opaque) image.alpha.clear();
    return image;
}

}  // namespace plat::gfx::pdf
