/*
 * Paints a background and then a picture into an image surface of the pixel size wanted, and has
 * cairo encode the result as PNG into a vector. Each failure on the way gives an empty vector.
 */
#include "platform/gfx/picture_image.h"

#include <new>

#include "platform/gfx/cairo_handles.h"

namespace plat::gfx {

namespace {

// Appends cairo's output to the vector; a memory shortage stops the encoding.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto& bytes = *static_cast<std::vector<uint8_t>*>(closure);
    // The exception must not travel through cairo's C code, so it is turned into a status here.
    try {
        bytes.insert(bytes.end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

}  // namespace

std::vector<uint8_t> EncodePicturePng(const Picture& picture, Size pixels, Colour background) {
    if (pixels.width < 1 || pixels.height < 1 || pixels.width > kMaxPictureImageSide ||
        pixels.height > kMaxPictureImageSide) {
        return {};
    }
    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    {
        // The context ends with this block, before the surface is encoded. Cairo keeps the first
        // error in the context, so one check after the replay covers all the drawing.
        const CairoContext cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), RedOf(background) / 255.0, GreenOf(background) / 255.0,
                             BlueOf(background) / 255.0);
        cairo_paint(cr.get());
        picture.PaintInto(cr.get(), Rect{0, 0, pixels.width, pixels.height});
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return {};
    }
    std::vector<uint8_t> png;
    if (cairo_surface_write_to_png_stream(surface.get(), &AppendBytes, &png) != CAIRO_STATUS_SUCCESS) return {};
    return png;
}

}  // namespace plat::gfx
