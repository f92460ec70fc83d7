/*
 * Turns pictures from one form into another: block bytes, PNG files, plain pixel arrays and
 * replayable recordings. PictureOfBlock splits the block with ReadPictureBlock, checks the PNG
 * header, lets cairo decode the image and hands it to RecordImage; PictureOfPixels builds its own
 * cairo image and ends in the same RecordImage. DecodePng and EncodePng go between PNG bytes and
 * 0x00RRGGBB words. Cairo reads and writes PNG data through two callbacks that work on memory, and
 * the header check runs before each decode, so cairo allocates nothing for an image that is
 * refused there.
 */
#include "platform/gfx/picture_block.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gfx/cairo_handles.h"
#include "platform/util/byte_order.h"

namespace plat::gfx {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Bytes of the signature and the image header chunk up to the end of the height.
constexpr size_t kPngHeaderEnd = 24;
// Deflate expands its input at most about 1032 times; a little room over that.
constexpr uint64_t kMaxInflation = 1100;

// The place reached in a PNG held in memory, passed to cairo as the closure. The position never
// goes beyond the size of the bytes, and ReadPngBytes relies on that.
struct PngReader {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
    auto& reader = *static_cast<PngReader*>(closure);
    // Since the position is at most the size, the subtraction cannot wrap, as adding length to the
    // position might. Cairo wants exactly length bytes, so a shorter rest is an error and not a
    // partial read.
    if (length > reader.bytes.size() - reader.position) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader.bytes.data() + reader.position, length);
    reader.position += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t AppendPngBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto& bytes = *static_cast<std::vector<uint8_t>*>(closure);
    // Cairo calls this from C code, through which no exception may pass, so a memory shortage
    // becomes a status that stops the encoding.
    try {
        bytes.insert(bytes.end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

bool SideFits(int64_t side) { return side >= 1 && side <= kMaxPictureImageSide; }

// Whether the image header of a PNG file gives sides that fit and that its bytes can back.
bool PngHeaderFits(std::span<const uint8_t> png) {
    // The size test comes first because the other two read at fixed places: the signature at 0 to
    // 7 and the chunk type at 12 to 15, after the chunk's four length bytes.
    if (png.size() < kPngHeaderEnd || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), png.begin()) ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
        return false;
    }
    // PNG numbers are big-endian. They stay unsigned here and widen to 64 bits in SideFits, so a
    // side such as 0x80000000 counts as too large and not as negative.
    const uint32_t width = LoadBig<uint32_t>(png.data() + 16);
    const uint32_t height = LoadBig<uint32_t>(png.data() + 20);
    if (!SideFits(width) || !SideFits(height)) return false;
    // Four bytes a pixel at most before filtering; rows of one filter byte each.
    const uint64_t raw = uint64_t{width} * height * 4 + height;
    // An image of 100 by 100 needs 100 * 100 * 4 + 100 = 40100 raw bytes, so a file under 37 bytes
    // is refused (36 * 1100 = 39600). At 8192 by 8192 the file must have at least 244040 bytes.
    return raw <= uint64_t{png.size()} * kMaxInflation;
}

// A picture of extent (0, 0, width, height of extent) replaying the image of the pixel sides
// stretched over it; null when cairo fails or memory runs out.
std::unique_ptr<Picture> RecordImage(cairo_surface_t* image, int32_t width, int32_t height, Size extent) {
    const cairo_rectangle_t bounds{0, 0, static_cast<double>(extent.width), static_cast<double>(extent.height)};
    CairoSurface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &bounds));
    {
        // The block ends the context before the recording is handed on. A context made on a failed
        // surface is itself in error, so the one status check below covers the recording, the
        // context and the drawing.
        const CairoContext cr(cairo_create(recording.get()));
        // One image pixel becomes extent / side units: 200 pixels over an extent of 1000 are drawn
        // 5 units wide each.
        cairo_scale(cr.get(), static_cast<double>(extent.width) / width, static_cast<double>(extent.height) / height);
        cairo_set_source_surface(cr.get(), image, 0, 0);
        cairo_paint(cr.get());
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    }
    try {
        auto picture = std::make_unique<Picture>(recording.get(), Rect{0, 0, extent.width, extent.height}, 0);
        // The picture now owns the reference. Releasing only after make_unique has succeeded
        // matters: if it throws, the handle still holds the recording and destroys it.
        static_cast<void>(recording.release());
        return picture;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// Reads the five header fields in the order MakePictureBlock writes them and judges them together
// afterwards, so a block cut short in its header fails at Ok(). The length is compared with what
// remains before the subspan is taken; bytes after the image are ignored.
std::optional<PictureBlockView> ReadPictureBlock(std::span<const uint8_t> bytes) {
    LittleEndianReader in(bytes);
    const uint32_t tag = in.U32();
    const uint32_t version = in.U32();
    const int32_t width = in.I32();
    const int32_t height = in.I32();
    const uint32_t length = in.U32();
    if (!in.Ok() || tag != kPictureBlockTag || version != kPictureBlockVersion || width < 1 || height < 1 ||
        length > in.Remaining()) {
        return std::nullopt;
    }
    return PictureBlockView{{width, height}, bytes.subspan(in.Position(), length)};
}

// The extent is written as given, without a check; ReadPictureBlock later accepts it only if both
// sides are at least 1.
std::vector<uint8_t> MakePictureBlock(Size extent, std::span<const uint8_t> png) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kPictureBlockHeaderSize + png.size());
    LittleEndianAppender out(bytes);
    out.Append(kPictureBlockTag);
    out.Append(kPictureBlockVersion);
    out.Append(extent.width);
    out.Append(extent.height);
    out.Append(static_cast<uint32_t>(png.size()));
    out.AppendBytes(png);
    return bytes;
}

std::optional<ImagePixels> DecodePng(std::span<const uint8_t> png) {
    if (!PngHeaderFits(png)) return std::nullopt;
    PngReader reader{png};
    const CairoSurface surface(cairo_image_surface_create_from_png_stream(&ReadPngBytes, &reader));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    const int32_t width = cairo_image_surface_get_width(surface.get());
    const int32_t height = cairo_image_surface_get_height(surface.get());
    const cairo_format_t format = cairo_image_surface_get_format(surface.get());
    // The decoded surface is checked again, because the loop below reads 32-bit words and just
    // these two formats are handled there.
    if (!SideFits(width) || !SideFits(height) || (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)) {
        return std::nullopt;
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (data == nullptr) return std::nullopt;
    ImagePixels pixels;
    pixels.width = width;
    pixels.height = height;
    try {
        pixels.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    for (int32_t y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed width * 4, so rows are found through it. The cast
        // makes the product wider than int.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t pixel = row[x];
            // Transparent parts of an image with alpha show white, as on a page.
            if (format == CAIRO_FORMAT_ARGB32) {
                const uint32_t alpha = pixel >> 24;
                // Composes the pixel over white. Half-transparent red is stored as alpha 128, red
                // 128, green and blue 0, and becomes red 128 + 127 = 255, green and blue 127. A
                // premultiplied channel is at most its alpha, so the sum stays within 255 and
                // nothing carries into the next channel.
                const auto over = [alpha](uint32_t premultiplied) { return premultiplied + (255 - alpha); };
                pixel = (over((pixel >> 16) & 0xFF) << 16) | (over((pixel >> 8) & 0xFF) << 8) | over(pixel & 0xFF);
            }
            // The mask clears the top byte, which is unused in RGB24, so that the words are
            // 0x00RRGGBB for both formats.
            pixels.rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = pixel & 0xFFFFFF;
        }
    }
    return pixels;
}

std::vector<uint8_t> EncodePng(const ImagePixels& pixels) {
    // The count must match exactly, since the copy below reads width words from each of height
    // rows.
    if (!SideFits(pixels.width) || !SideFits(pixels.height) ||
        pixels.rgb.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height)) {
        return {};
    }
    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int32_t y = 0; y < pixels.height; ++y) {
        // Copied row by row because the surface's stride may leave padding that the packed array
        // does not have.
        std::memcpy(data + static_cast<ptrdiff_t>(y) * stride, &pixels.rgb[static_cast<size_t>(y) * static_cast<size_t>(pixels.width)],
                    static_cast<size_t>(pixels.width) * sizeof(uint32_t));
    }
    // The pixels were written behind cairo's back; it must be told before it uses the surface
    // again.
    cairo_surface_mark_dirty(surface.get());
    std::vector<uint8_t> png;
    if (cairo_surface_write_to_png_stream(surface.get(), &AppendPngBytes, &png) != CAIRO_STATUS_SUCCESS) return {};
    return png;
}

std::unique_ptr<Picture> PictureOfBlock(std::span<const uint8_t> bytes) {
    const std::optional<PictureBlockView> block = ReadPictureBlock(bytes);
    if (!block || !PngHeaderFits(block->image)) return nullptr;
    PngReader reader{block->image};
    const CairoSurface image(cairo_image_surface_create_from_png_stream(&ReadPngBytes, &reader));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const int32_t width = cairo_image_surface_get_width(image.get());
    const int32_t height = cairo_image_surface_get_height(image.get());
    if (width < 1 || height < 1) return nullptr;
    // The image's pixel sides only set the scale; the picture's extent is the block's. An image
    // 200 pixels wide in a block 2000 wide is replayed ten times as large, in hundredths of a
    // millimetre.
    return RecordImage(image.get(), width, height, block->extent);
}

std::unique_ptr<Picture> PictureOfPixels(const ImagePixels& pixels, std::span<const uint8_t> alpha) {
    // Negative sides count as 0 here, as a direct cast would turn them into huge sizes. SideFits
    // then refuses them.
    const size_t count = static_cast<size_t>(std::max(pixels.width, 0)) * static_cast<size_t>(std::max(pixels.height, 0));
    if (!SideFits(pixels.width) || !SideFits(pixels.height) || pixels.rgb.size() != count || alpha.size() != count) {
        return nullptr;
    }
    const CairoSurface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int32_t y = 0; y < pixels.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int32_t x = 0; x < pixels.width; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x);
            const uint32_t a = alpha[at];
            const uint32_t rgb = pixels.rgb[at];
            // Cairo's pixels carry their colour multiplied by their alpha.
            const auto channel = [a, rgb](int shift) { return ((rgb >> shift) & 0xFF) * a / 255 << shift; };
            // With alpha 128 the colour 0xFF0000 gives red 255 * 128 / 255 = 128 and the word
            // 0x80800000. The division rounds down, so a channel never exceeds its alpha.
            row[x] = a << 24 | channel(16) | channel(8) | channel(0);
        }
    }
    cairo_surface_mark_dirty(image.get());
    // Extent and pixel sides are the same, so the image is recorded at scale 1.
    return RecordImage(image.get(), pixels.width, pixels.height, {pixels.width, pixels.height});
}

}  // namespace plat::gfx
