/*
 * Converts pictures between packed DIBs, metafile pictures and picture blocks, with the picture
 * block as the form in the middle. A DIB is unpacked to pixels, encoded as PNG and wrapped with an
 * extent; the way back decodes the PNG. The metafile conversions of DIBs are chains of these
 * steps, while the older form keeps the image bytes and changes just the extent. ReadHeader and
 * ReadParts check the two input layouts for the functions that need them.
 */
#include "control/core/olebase/picture_conversions.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/gfx/devices.h"
#include "platform/gfx/picture_image.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"
#include "platform/util/global_memory.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr int64_t kHimetricPerInch = 2540;
constexpr int32_t kOldUnitsPerHundred = 40;  // 1/40 mm against 1/100 mm

// What a DIB's header says.
struct DibHeader {
    uint32_t size = 0;
    // The sides are 64-bit so that the absolute value of a height of INT32_MIN can be taken
    // without overflow.
    int64_t width = 0;
    int64_t height = 0;  // negative: top-down rows
    uint32_t bitCount = 0;
    // A core header has neither this field nor colorsUsed, so for it these defaults stand.
    uint32_t compression = kBiRgb;
    uint32_t colorsUsed = 0;
};

// The first four bytes choose between the two layouts by their size, 40 or 12 bytes. Depth,
// compression and sides come back as they are stored; callers must check them.
std::optional<DibHeader> ReadHeader(std::span<const uint8_t> dib) {
    plat::LittleEndianReader in(dib);
    DibHeader header;
    header.size = in.U32();
    if (!in.Ok()) return std::nullopt;
    if (header.size == kDibInfoHeaderSize) {
        header.width = in.I32();
        header.height = in.I32();
        static_cast<void>(in.U16());  // planes
        header.bitCount = in.U16();
        header.compression = in.U32();
        if (!in.Skip(12)) return std::nullopt;  // image size, resolutions
        header.colorsUsed = in.U32();
        // Not used, but reading it makes the Ok check below cover all 40 bytes of the header.
        static_cast<void>(in.U32());
    } else if (header.size == kDibCoreHeaderSize) {
        // Core sides are unsigned 16-bit numbers, so such a DIB cannot be top-down.
        header.width = in.U16();
        header.height = in.U16();
        static_cast<void>(in.U16());
        header.bitCount = in.U16();
    } else {
        return std::nullopt;
    }
    if (!in.Ok()) return std::nullopt;
    return header;
}

uint32_t IndexedColours(uint32_t bitCount) {
    switch (bitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

// Bytes between the header and the pixel rows. With an info header, 8 bits and colorsUsed 0 give 4
// * 256 = 1024, while colorsUsed 10 gives 40; a core header at 8 bits gives 3 * 256 = 768. A
// 16-bit bit-field DIB that lists no colours still has 12 bytes, its three masks. The sum is
// 64-bit because colorsUsed is unchecked and four times it can pass 32 bits.
uint64_t TableBytes(const DibHeader& header) {
    if (header.size == kDibCoreHeaderSize) return uint64_t{3} * IndexedColours(header.bitCount);
    const uint32_t indexed = IndexedColours(header.bitCount);
    if (indexed != 0) return uint64_t{4} * (header.colorsUsed != 0 ? header.colorsUsed : indexed);
    const uint64_t listed = uint64_t{4} * header.colorsUsed;
    if ((header.bitCount == 16 || header.bitCount == 32) && header.compression == kBiBitfields) return listed + 12;
    return header.bitCount == 24 || header.bitCount == 16 || header.bitCount == 32 ? listed : 0;
}

// One colour channel of a packed pixel under a mask, as 0 to 255.
uint32_t Channel(uint32_t value, uint32_t mask) {
    // A zero mask has no lowest set bit: the shift would be by 32 and the division below by zero.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t field = (value & mask) >> shift;
    const uint32_t top = mask >> shift;
    // Scaled with rounding, so a full field gives 255: for a five-bit mask, field 16 of 31 gives
    // (16 * 255 + 15) / 31 = 132. A mask may be 32 bits wide, hence the 64-bit product.
    return static_cast<uint32_t>((uint64_t{field} * 255 + top / 2) / top);
}

plat::GlobalBlock BlockOf(const std::vector<uint8_t>& bytes) { return plat::GlobalBlock::CopyOf(bytes); }

// The parts of a "VLSnapShot32" picture: its image, and its extent when it gives one.
struct SnapShot32Parts {
    std::optional<gfx::Size> extent;
    // A view into the picture that was read, so that picture must outlive it.
    std::span<const uint8_t> image;
};

// Reads five 32-bit fields, 20 bytes in all, and then the image. The stored length must fit in
// what remains, or subspan would reach past the picture. A side below 1 does not reject the
// picture; it only leaves the extent empty.
std::optional<SnapShot32Parts> ReadParts(std::span<const uint8_t> picture) {
    plat::LittleEndianReader in(picture);
    const uint32_t tag = in.U32();
    const uint32_t version = in.U32();
    const int32_t width = in.I32();
    const int32_t height = in.I32();
    const uint32_t length = in.U32();
    if (!in.Ok() || tag != gfx::kPictureBlockTag || version != gfx::kPictureBlockVersion || length > in.Remaining()) {
        return std::nullopt;
    }
    SnapShot32Parts parts{std::nullopt, picture.subspan(in.Position(), length)};
    if (width >= 1 && height >= 1) parts.extent = gfx::Size{width, height};
    return parts;
}

// The same image under another extent; empty when the picture is not one.
std::vector<uint8_t> Reframed(std::span<const uint8_t> picture, gfx::Size extent) {
    const std::optional<SnapShot32Parts> parts = ReadParts(picture);
    if (!parts || extent.width < 1 || extent.height < 1) return {};
    // The image bytes go over as they are, with no decoding or new encoding.
    return gfx::MakePictureBlock(extent, parts->image);
}

// The product is taken in 64 bits and the quotient is cut, not rounded: 2540 * 40 / 100 = 1016. A
// small value can therefore reach 0, and a negative one becomes 0.
int32_t ScaleClamped(int64_t value, int64_t times, int64_t by) {
    return static_cast<int32_t>(std::clamp<int64_t>(value * times / by, 0, INT32_MAX));
}

}  // namespace

uint32_t DibColorCount(std::span<const uint8_t> dib) {
    const std::optional<DibHeader> header = ReadHeader(dib);
    if (!header) return 0;
    if (header->size == kDibCoreHeaderSize) return IndexedColours(header->bitCount);
    switch (header->bitCount) {
        case 1:
        case 4:
        case 8: return header->colorsUsed != 0 ? header->colorsUsed : IndexedColours(header->bitCount);
        case 16:
        case 24:
        // Direct colour counts as no colours here even when colorsUsed lists some, though
        // TableBytes does include those.
        case 32: return 0;
        default: return header->colorsUsed;
    }
}

uint32_t DibColorTableSize(std::span<const uint8_t> dib) {
    const std::optional<DibHeader> header = ReadHeader(dib);
    // Held at the largest 32-bit value instead of wrapping: 0x40000000 colours of four bytes would
    // otherwise come out as 0.
    return header ? static_cast<uint32_t>(std::min<uint64_t>(TableBytes(*header), UINT32_MAX)) : 0;
}

gfx::PaletteEntries DibColorTable(std::span<const uint8_t> dib) {
    const uint32_t colours = DibColorCount(dib);
    if (colours == 0 || dib.size() < 4) return {};
    const uint32_t headerSize = plat::LoadLittle<uint32_t>(dib.data());
    const uint32_t entryBytes = headerSize == kDibCoreHeaderSize ? 3 : 4;
    // The count comes from the header: the table must be there in full.
    if (dib.size() < headerSize || (dib.size() - headerSize) / entryBytes < colours) return {};
    gfx::PaletteEntries entries(colours);
    for (uint32_t i = 0; i < colours; ++i) {
        // The table follows the header directly. Depths of 16 and 32 bits, where masks may stand
        // there instead, count 0 colours and have already returned.
        const uint8_t* quad = dib.data() + headerSize + static_cast<size_t>(i) * entryBytes;
        entries[i] = {quad[2], quad[1], quad[0], 0};
    }
    return entries;
}

plat::GlobalBlock MakeBitmapInfoHeader(const BitmapDescription& bitmap, bool keepDepth, int32_t dotsPerInch) {
    // Planes multiply the depth: four planes of one bit need 16 colours, just as one plane of four
    // bits does.
    const uint32_t depth = uint32_t{bitmap.planes} * bitmap.bitsPerPixel;
    uint16_t bitCount = 24;
    uint32_t colours = 0;
    if (depth <= 1) {
        bitCount = 1;
        colours = 2;
    } else if (depth <= 4) {
        bitCount = 4;
        colours = 16;
    } else if (depth <= 8) {
        bitCount = 8;
        colours = 256;
    } else if (keepDepth) {
        // With keepDepth, a depth of 12 gives 16, 24 stays 24 and 32 stays 32.
        bitCount = depth <= 16 ? 16 : depth > 24 ? 32 : 24;
    }
    plat::GlobalBlock header(plat::GlobalAlloc(kDibInfoHeaderSize + 4 * colours));
    auto* bytes = static_cast<uint8_t*>(plat::GlobalLock(header.Get()));
    if (bytes == nullptr) return {};
    // The device's dots in 100000 hundredths of a millimetre (a metre), rounded.
    const int32_t dotsPerMetre =
        static_cast<int32_t>((int64_t{std::clamp(dotsPerInch, 0, 1000000)} * 100000 + 1270) / 2540);
    // The fields are stored by their byte offsets in the 40-byte header. Offsets 20 and 36 and the
    // colour table are not written here, so they keep what GlobalAlloc put there.
    plat::StoreLittle<uint32_t>(bytes, kDibInfoHeaderSize);
    plat::StoreLittle<int32_t>(bytes + 4, bitmap.width);
    plat::StoreLittle<int32_t>(bytes + 8, bitmap.height);
    plat::StoreLittle<uint16_t>(bytes + 12, 1);
    plat::StoreLittle<uint16_t>(bytes + 14, bitCount);
    plat::StoreLittle<uint32_t>(bytes + 16, kBiRgb);
    // At 96 dots per inch this is (9600000 + 1270) / 2540 = 3780. The clamp above keeps the result
    // within 32 bits even for extreme input.
    plat::StoreLittle<int32_t>(bytes + 24, dotsPerMetre);
    plat::StoreLittle<int32_t>(bytes + 28, dotsPerMetre);
    plat::StoreLittle<uint32_t>(bytes + 32, colours);
    static_cast<void>(plat::GlobalUnlock(header.Get()));
    return header;
}

std::optional<gfx::Size> DibPixelSize(std::span<const uint8_t> dib) {
    const std::optional<DibHeader> header = ReadHeader(dib);
    if (!header) return std::nullopt;
    const int64_t height = std::llabs(header->height);
    // A height of INT32_MIN has the absolute value 2147483648, one more than the result can hold.
    if (header->width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return gfx::Size{static_cast<int32_t>(header->width), static_cast<int32_t>(height)};
}

// Checks depth, compression, sides and then the length of the data before it allocates or touches
// a pixel; the loops below rely on those checks and test no bounds on the rows. The result has its
// top row first, with each pixel as 0x00RRGGBB.
std::optional<gfx::ImagePixels> ReadDib(std::span<const uint8_t> dib) {
    const std::optional<DibHeader> header = ReadHeader(dib);
    if (!header) return std::nullopt;
    const uint32_t bits = header->bitCount;
    const bool packed = bits == 16 || bits == 32;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && !packed) return std::nullopt;
    if (header->compression != kBiRgb && !(packed && header->compression == kBiBitfields)) return std::nullopt;
    const int64_t width = header->width;
    const int64_t height = std::llabs(header->height);
    if (width < 1 || height < 1 || width > gfx::kMaxPictureImageSide || height > gfx::kMaxPictureImageSide) {
        return std::nullopt;
    }
    const uint64_t table = TableBytes(*header);
    // Rows are padded to whole 32-bit words: five pixels of 24 bits are 120 bits, so (120 + 31) /
    // 32 = 4 words, or 16 bytes.
    const uint64_t stride = ((uint64_t{bits} * static_cast<uint64_t>(width) + 31) / 32) * 4;
    const uint64_t start = uint64_t{header->size} + table;
    // The start is tested first, since the subtraction would wrap if the header and table alone
    // passed the end. The last row must have its padding too.
    if (start > dib.size() || stride * static_cast<uint64_t>(height) > dib.size() - start) return std::nullopt;

    // Without bit fields, 16-bit pixels hold five bits a channel, red highest; 32-bit pixels hold
    // eight.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    if (header->compression == kBiBitfields) {
        // The masks follow the header. TableBytes counted their 12 bytes, so the length check
        // above covers this read.
        for (size_t i = 0; i < 3; ++i) masks[i] = plat::LoadLittle<uint32_t>(dib.data() + header->size + 4 * i);
    }
    const size_t entry = header->size == kDibCoreHeaderSize ? 3 : 4;
    // The number of colours the table really holds, which can be less than the depth can index;
    // paletteColour tests against it.
    const uint64_t entries = IndexedColours(bits) != 0 ? table / entry : 0;
    const auto paletteColour = [&](uint32_t index) -> uint32_t {
        if (index >= entries) return 0;  // an index past the table shows black
        const uint8_t* at = dib.data() + header->size + entry * index;
        return (uint32_t{at[2]} << 16) | (uint32_t{at[1]} << 8) | at[0];
    };

    gfx::ImagePixels pixels;
    pixels.width = static_cast<int32_t>(width);
    pixels.height = static_cast<int32_t>(height);
    try {
        pixels.rgb.resize(static_cast<size_t>(width * height));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const bool topDown = header->height < 0;
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* line = dib.data() + start + stride * static_cast<uint64_t>(row);
        // Bottom-up storage is turned over: of three rows, stored row 0 becomes y = 2.
        const int64_t y = topDown ? row : height - 1 - row;
        uint32_t* out = pixels.rgb.data() + y * width;
        for (int64_t x = 0; x < width; ++x) {
            switch (bits) {
                // The leftmost pixel is the highest bit: x = 9 reads byte 1 shifted by 6.
                case 1: out[x] = paletteColour((line[x / 8] >> (7 - x % 8)) & 1); break;
                // The left pixel of a pair is the high half of the byte: x = 3 reads the low half
                // of byte 1.
                case 4: out[x] = paletteColour((line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF); break;
                case 8: out[x] = paletteColour(line[x]); break;
                case 24: {
                    const uint8_t* p = line + 3 * x;
                    out[x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
                    break;
                }
                default: {
                    const uint32_t value = bits == 16 ? plat::LoadLittle<uint16_t>(line + 2 * x) : plat::LoadLittle<uint32_t>(line + 4 * x);
                    // Bits outside the three masks are dropped, so the fourth byte of a plain
                    // 32-bit pixel has no effect.
                    out[x] = (Channel(value, masks[0]) << 16) | (Channel(value, masks[1]) << 8) | Channel(value, masks[2]);
                }
            }
        }
    }
    return pixels;
}

int32_t PixelsToHimetric(int32_t pixels) {
    // 10 pixels give 25400 / 96 = 264, the fraction being dropped.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{pixels} * kHimetricPerInch / gfx::kScreenDotsPerInch, INT32_MIN, INT32_MAX));
}

int32_t HimetricToPixels(int32_t himetric) {
    // Rounded to nearest: pixels measured in hundredths (rounded down) come back as they were.
    const int64_t scaled = int64_t{himetric} * gfx::kScreenDotsPerInch;
    // Half the divisor is added with the sign of the value, as integer division cuts towards zero.
    // The 264 hundredths made from 10 pixels give (25344 + 1270) / 2540 = 10 again.
    return static_cast<int32_t>((scaled + (scaled >= 0 ? kHimetricPerInch / 2 : -kHimetricPerInch / 2)) / kHimetricPerInch);
}

std::optional<gfx::Size> SnapShot32Extent(std::span<const uint8_t> picture) {
    const std::optional<SnapShot32Parts> parts = ReadParts(picture);
    return parts ? parts->extent : std::nullopt;
}

plat::GlobalBlock DibToSnapShot32(std::span<const uint8_t> dib) {
    try {
        const std::optional<gfx::ImagePixels> pixels = ReadDib(dib);
        if (!pixels) return {};
        const std::vector<uint8_t> png = gfx::EncodePng(*pixels);
        if (png.empty()) return {};
        // The extent comes from the pixel count at the screen's resolution; the resolution in the
        // DIB's header is not used.
        return BlockOf(gfx::MakePictureBlock({PixelsToHimetric(pixels->width), PixelsToHimetric(pixels->height)}, png));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

plat::GlobalBlock SnapShot32ToDib(std::span<const uint8_t> picture) {
    try {
        const std::optional<SnapShot32Parts> parts = ReadParts(picture);
        if (!parts) return {};
        const std::optional<gfx::ImagePixels> pixels = gfx::DecodePng(parts->image);
        // The DIB takes its sides from the decoded image, so the picture's extent plays no part.
        return pixels ? BlockOf(plat::objects::MakeDib(*pixels)) : plat::GlobalBlock();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::vector<uint8_t> GetMetafileBits(gfx::MetafileHandle metafile, gfx::Size extent) {
    // The shared pointer keeps the picture alive while it is drawn, even if the handle is deleted
    // meanwhile.
    const std::shared_ptr<const gfx::Picture> picture = gfx::GetMetafile(metafile);
    try {
        return picture ? plat::objects::MakePictureBits(*picture, extent) : std::vector<uint8_t>();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

gfx::MetafileHandle SetMetafileBits(std::span<const uint8_t> bits) {
    std::unique_ptr<gfx::Picture> picture = gfx::PictureOfBlock(bits);
    return picture ? gfx::AddMetafile(std::move(picture)) : 0;
}

plat::GlobalHandle MakeMetafilePictOf(gfx::MetafileHandle metafile, gfx::Size extent) {
    // Lets a failed SetMetafileBits pass straight through as a 0 result.
    if (metafile == 0) return 0;
    const plat::GlobalHandle block = gfx::MakeMetafilePictBlock({gfx::kMappingAnisotropic, extent.width, extent.height, metafile});
    if (block == 0) static_cast<void>(gfx::DeleteMetafile(metafile));
    return block;
}

plat::GlobalBlock SnapShot32ToMetafilePict(std::span<const uint8_t> picture) {
    try {
        const std::optional<SnapShot32Parts> parts = ReadParts(picture);
        if (!parts) return {};
        const gfx::Size extent = parts->extent.value_or(gfx::Size{kUnmeasuredPictureExtent, kUnmeasuredPictureExtent});
        // The picture block is built anew so that the metafile's own picture carries the same
        // extent as the block naming it, also when the source gave none.
        return plat::GlobalBlock(MakeMetafilePictOf(SetMetafileBits(gfx::MakePictureBlock(extent, parts->image)), extent));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

plat::GlobalBlock MetafilePictToSnapShot32(plat::GlobalHandle metafilePict) {
    const std::optional<gfx::MetafilePict> fields = gfx::ReadMetafilePictBlock(metafilePict);
    if (!fields) return {};
    gfx::Size extent{fields->xExt, fields->yExt};
    // One side below 1 discards both, and the metafile's own extent is used, provided that it fits
    // 32 bits.
    if (extent.width < 1 || extent.height < 1) {
        const std::shared_ptr<const gfx::Picture> picture = gfx::GetMetafile(fields->metafile);
        if (!picture || picture->Extent().Width() < 1 || picture->Extent().Height() < 1 ||
            picture->Extent().Width() > INT32_MAX || picture->Extent().Height() > INT32_MAX) {
            return {};
        }
        extent = {static_cast<int32_t>(picture->Extent().Width()), static_cast<int32_t>(picture->Extent().Height())};
    }
    return BlockOf(GetMetafileBits(fields->metafile, extent));
}

plat::GlobalBlock DibToMetafilePict(std::span<const uint8_t> dib) {
    const plat::GlobalBlock picture = DibToSnapShot32(dib);
    if (!picture) return {};
    plat::GlobalBlock pict = SnapShot32ToMetafilePict(picture.Bytes());
    if (!pict) return {};
    const std::optional<gfx::MetafilePict> fields = gfx::ReadMetafilePictBlock(pict.Get());
    // Stays false when the block cannot be read, the palette is refused or memory runs out, so
    // these failures share one way out.
    bool selected = false;
    try {
        // The DIB is drawn with its own colours selected.
        selected = fields && gfx::SetMetafilePalette(fields->metafile, DibColorTable(dib));
    } catch (const std::bad_alloc&) {
    }
    if (!selected) {
        // Released first, so that pict does not free the same block again when it goes out of
        // scope.
        static_cast<void>(gfx::FreeMetafilePictBlock(pict.Release()));
        return {};
    }
    return pict;
}

plat::GlobalBlock MetafilePictToDib(plat::GlobalHandle metafilePict) {
    // The metafile is drawn again at its extent, so the DIB's sides follow from that and need not
    // match those of a DIB it was made from.
    const plat::GlobalBlock picture = MetafilePictToSnapShot32(metafilePict);
    return picture ? SnapShot32ToDib(picture.Bytes()) : plat::GlobalBlock();
}

plat::GlobalBlock SnapShot32ToOldPicture(std::span<const uint8_t> picture) {
    try {
        const std::optional<gfx::Size> extent = SnapShot32Extent(picture);
        // Without an extent there is nothing to convert to the older units, so the picture is
        // refused.
        if (!extent) return {};
        // 2540 hundredths of a millimetre become 1016 fortieths. A side of 2 becomes 0, which
        // Reframed refuses with an empty result.
        return BlockOf(Reframed(picture, {ScaleClamped(extent->width, kOldUnitsPerHundred, 100),
                                          ScaleClamped(extent->height, kOldUnitsPerHundred, 100)}));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::optional<gfx::Size> OldPictureExtent(std::span<const uint8_t> oldPicture) { return SnapShot32Extent(oldPicture); }

plat::GlobalBlock OldPictureToSnapShot32(std::span<const uint8_t> oldPicture, const gfx::Rect* target) {
    try {
        const std::optional<gfx::Size> measured = OldPictureExtent(oldPicture);
        if (!measured) return {};
        gfx::Size old = *measured;
        if (target != nullptr) {
            const int64_t width = target->Width();
            const int64_t height = target->Height();
            // The target replaces both sides together, and only when both are large enough; a
            // difference in one side suffices.
            if (width > 100 && height > 100 && (width != old.width || height != old.height) && width <= INT32_MAX &&
                height <= INT32_MAX) {
                old = {static_cast<int32_t>(width), static_cast<int32_t>(height)};
            }
        }
        // Quotient first, as the older form's units are whole fortieths.
        const gfx::Size extent{ScaleClamped(old.width / kOldUnitsPerHundred, 100, 1), ScaleClamped(old.height / kOldUnitsPerHundred, 100, 1)};
        // 1016 fortieths give 25 whole millimetres and so 2500 hundredths, not the 2540 they may
        // have come from. A side under 40 gives 0, for which Reframed returns nothing.
        return BlockOf(Reframed(oldPicture, extent));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace vlk
