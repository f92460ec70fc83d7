/*
 * Converts pictures between bitmaps, palettes, DIB bytes, metafile pictures, snapshot blocks and
 * enhanced metafiles. Longer conversions are chains of short ones: EnhMetafileToBitmap goes
 * through a snapshot block and a DIB before it makes the bitmap. A handle is looked up to get
 * shared, read-only contents, and a result is registered as a new picture, so the source stays as
 * it was and the new handle has to be deleted separately. Failure is 0 where a handle is returned
 * and an empty block or vector where bytes are.
 */
#include "control/core/olebase/gdi_picture_conversions.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_store.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/picture_block.h"
#include "platform/objects/picture_media.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace gfx = plat::gfx;

namespace {

constexpr uint32_t kEnhMetafileType = 1;
constexpr uint32_t kPaletteEntryBytes = 4;
constexpr uint32_t kEnhMetafileUsedHeader = 36;  // the rest of the header is zero

// The 20 static colours of a 16-colour device.
constexpr std::array<gfx::PaletteEntry, 20> kStaticColours{{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};
// The levels of the 256-entry colour cube, each from its highest value down.
constexpr std::array<uint8_t, 8> kRedLevels{255, 224, 192, 160, 128, 96, 64, 0};
constexpr std::array<uint8_t, 8> kGreenLevels{255, 224, 192, 160, 128, 96, 64, 0};
constexpr std::array<uint8_t, 4> kBlueLevels{255, 192, 128, 0};

// Returns a palette that the caller must delete in both cases: a given one is copied, not passed
// back, so DibToEnhMetafile can delete the result without touching its caller's palette. A given
// handle that cannot be copied yields 0, with no fallback to the DIB's colours.
gfx::GdiPictureHandle PaletteOfDibOrGiven(std::span<const uint8_t> dib, gfx::GdiPictureHandle given) {
    return given != 0 ? CopyPalette(given) : DibToPalette(dib);
}

}  // namespace

plat::GlobalBlock BitmapToDib(gfx::GdiPictureHandle bitmap) {
    const std::shared_ptr<const gfx::ImagePixels> pixels = gfx::GetBitmap(bitmap);
    if (!pixels) return {};
    try {
        return plat::GlobalBlock::CopyOf(plat::objects::MakeDib(*pixels));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

gfx::GdiPictureHandle DibToBitmap(std::span<const uint8_t> dib) {
    try {
        std::optional<gfx::ImagePixels> pixels = ReadDib(dib);
        return pixels ? gfx::AddBitmap(std::move(*pixels)) : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

gfx::GdiPictureHandle DibToRirBitmap(std::span<const uint8_t> dib) { return DibToBitmap(dib); }

// A DIB without a colour table, as is usual at 24 bits per pixel, gives 0 and not an empty
// palette.
gfx::GdiPictureHandle DibToPalette(std::span<const uint8_t> dib) {
    try {
        gfx::PaletteEntries entries = DibColorTable(dib);
        return entries.empty() ? 0 : gfx::AddPalette(std::move(entries));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

gfx::GdiPictureHandle CopyPalette(gfx::GdiPictureHandle palette) {
    const std::shared_ptr<const gfx::PaletteEntries> entries = gfx::GetPalette(palette);
    try {
        return entries ? gfx::AddPalette(*entries) : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The depth picks the entries: 1 gives black and white, 2 to 4 the 20 static colours, 5 to 15 the
// 256-entry cube. For another depth, such as 24 or 0, AddPalette is handed an empty list.
gfx::GdiPictureHandle CreateDefaultPalette(int32_t bitsPerPixel) {
    try {
        gfx::PaletteEntries entries;
        if (bitsPerPixel == 1) {
            entries = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        } else if (bitsPerPixel >= 2 && bitsPerPixel <= 4) {
            entries.assign(kStaticColours.begin(), kStaticColours.end());
        } else if (bitsPerPixel >= 5 && bitsPerPixel <= 15) {
            entries.reserve(kRedLevels.size() * kGreenLevels.size() * kBlueLevels.size());
            // Blue changes fastest, so an entry's index is 32 * red + 4 * green + blue, counted in
            // level positions: entry 0 is white, entry 1 is {255, 255, 192}, entry 32 is {224,
            // 255, 255} and entry 255 is black. Reordering the loops would renumber the colours.
            for (const uint8_t red : kRedLevels) {
                for (const uint8_t green : kGreenLevels) {
                    for (const uint8_t blue : kBlueLevels) entries.push_back({red, green, blue, 0});
                }
            }
        }
        return gfx::AddPalette(std::move(entries));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

gfx::GdiPictureHandle CreateDefaultScreenPalette() { return CreateDefaultPalette(kScreenBitsPerPixel); }

gfx::GdiPictureHandle CreateSystemPalette(int32_t bitsPerPixel) {
    // Only a device of 8 bits or fewer has a palette; it holds what the device starts with.
    return bitsPerPixel >= 1 && bitsPerPixel <= 8 ? CreateDefaultPalette(bitsPerPixel) : 0;
}

gfx::GdiPictureHandle MetafilePictToPalette(plat::GlobalHandle metafilePict) {
    const std::optional<gfx::MetafilePict> fields = gfx::ReadMetafilePictBlock(metafilePict);
    const std::shared_ptr<const gfx::PaletteEntries> selected = fields ? gfx::GetMetafilePalette(fields->metafile) : nullptr;
    try {
        return selected ? gfx::AddPalette(*selected) : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

plat::GlobalBlock BitmapToMetafilePict(gfx::GdiPictureHandle bitmap) {
    // The DIB is only a link in the chain and is dropped on return; an unknown bitmap leaves it
    // empty, which makes the result empty too.
    const plat::GlobalBlock dib = BitmapToDib(bitmap);
    return dib ? DibToMetafilePict(dib.Bytes()) : plat::GlobalBlock();
}

plat::GlobalBlock BitmapToSnapShot32(gfx::GdiPictureHandle bitmap) {
    const plat::GlobalBlock dib = BitmapToDib(bitmap);
    return dib ? DibToSnapShot32(dib.Bytes()) : plat::GlobalBlock();
}

gfx::GdiPictureHandle SnapShot32ToBitmap(std::span<const uint8_t> picture) {
    const plat::GlobalBlock dib = SnapShot32ToDib(picture);
    return dib ? DibToBitmap(dib.Bytes()) : 0;
}

gfx::GdiPictureHandle MetafilePictToBitmap(plat::GlobalHandle metafilePict) {
    const plat::GlobalBlock dib = MetafilePictToDib(metafilePict);
    return dib ? DibToBitmap(dib.Bytes()) : 0;
}

// Lays out the header, then the recording, then four bytes per palette entry. SetEnhMetafileBits
// reads the same offsets, so a field moved in one must move in the other.
std::vector<uint8_t> GetEnhMetafileBits(gfx::EnhMetafileHandle metafile) {
    const std::shared_ptr<const gfx::EnhMetafile> held = gfx::GetEnhMetafile(metafile);
    const std::optional<gfx::Size> extent = EnhMetafileExtent(metafile);
    if (!held || !extent) return {};
    try {
        const std::vector<uint8_t>& picture = held->recording;
        // Summed in 64 bits and held to a limit that leaves room for the header, so the total and
        // both lengths fit their 32-bit fields. A recording of 1000 bytes with 16 palette entries
        // has a payload of 1000 + 4 * 16 = 1064.
        const uint64_t payload = picture.size() + uint64_t{kPaletteEntryBytes} * held->palette.size();
        if (payload > UINT32_MAX - kEnhMetafileHeaderSize) return {};
        // The zero fill is part of the format: SetEnhMetafileBits refuses a header with a nonzero
        // byte from offset 36 on.
        std::vector<uint8_t> bits(kEnhMetafileHeaderSize, 0);
        plat::StoreLittle<uint32_t>(bits.data(), kEnhMetafileType);
        plat::StoreLittle<uint32_t>(bits.data() + 4, static_cast<uint32_t>(payload));
        plat::StoreLittle<int32_t>(bits.data() + 8, held->frame.left);
        plat::StoreLittle<int32_t>(bits.data() + 12, held->frame.top);
        plat::StoreLittle<int32_t>(bits.data() + 16, held->frame.right);
        plat::StoreLittle<int32_t>(bits.data() + 20, held->frame.bottom);
        plat::StoreLittle<uint32_t>(bits.data() + 24, kEnhMetafileSignature);
        plat::StoreLittle<uint32_t>(bits.data() + 28, static_cast<uint32_t>(held->palette.size()));
        plat::StoreLittle<uint32_t>(bits.data() + 32, static_cast<uint32_t>(picture.size()));
        bits.insert(bits.end(), picture.begin(), picture.end());
        for (const gfx::PaletteEntry& entry : held->palette) bits.insert(bits.end(), {entry.red, entry.green, entry.blue, entry.flags});
        return bits;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

gfx::EnhMetafileHandle SetEnhMetafileBits(std::span<const uint8_t> bits) {
    if (bits.size() < kEnhMetafileHeaderSize) return 0;
    const uint8_t* head = bits.data();
    const uint64_t payload = plat::LoadLittle<uint32_t>(head + 4);
    const uint64_t paletteCount = plat::LoadLittle<uint32_t>(head + 28);
    const uint64_t pictureLength = plat::LoadLittle<uint32_t>(head + 32);
    // The lengths must account for the input to the byte, which is what keeps the subspan and the
    // palette walk below inside `bits`. The 64-bit variables matter: a palette count of 0x40000000
    // times 4 would wrap to 0 in 32 bits.
    if (plat::LoadLittle<uint32_t>(head) != kEnhMetafileType || plat::LoadLittle<uint32_t>(head + 24) != kEnhMetafileSignature ||
        payload != bits.size() - kEnhMetafileHeaderSize || pictureLength + kPaletteEntryBytes * paletteCount != payload ||
        std::any_of(head + kEnhMetafileUsedHeader, head + kEnhMetafileHeaderSize, [](uint8_t byte) { return byte != 0; })) {
        return 0;
    }
    gfx::EnhMetafile metafile;
    metafile.frame = {plat::LoadLittle<int32_t>(head + 8), plat::LoadLittle<int32_t>(head + 12), plat::LoadLittle<int32_t>(head + 16),
                      plat::LoadLittle<int32_t>(head + 20)};
    // Both sides must be at least 1 and at most INT32_MAX, the limit that EnhMetafileExtent also
    // applies. Corners that each fit 32 bits can still lie too far apart: from -2000000000 to
    // 2000000000 is 4000000000.
    if (metafile.frame.Width() < 1 || metafile.frame.Height() < 1 || metafile.frame.Width() > INT32_MAX ||
        metafile.frame.Height() > INT32_MAX) {
        return 0;
    }
    try {
        const std::span<const uint8_t> picture = bits.subspan(kEnhMetafileHeaderSize, static_cast<size_t>(pictureLength));
        // The recording is stored as it comes; whether it holds a readable picture block is first
        // found out in a conversion such as EnhMetafileToSnapShot32.
        metafile.recording.assign(picture.begin(), picture.end());
        const uint8_t* entry = picture.data() + picture.size();
        metafile.palette.resize(static_cast<size_t>(paletteCount));
        for (gfx::PaletteEntry& out : metafile.palette) {
            out = {entry[0], entry[1], entry[2], entry[3]};
            entry += kPaletteEntryBytes;
        }
        return gfx::AddEnhMetafile(std::move(metafile));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

std::optional<gfx::Size> EnhMetafileExtent(gfx::EnhMetafileHandle metafile) {
    const std::shared_ptr<const gfx::EnhMetafile> held = gfx::GetEnhMetafile(metafile);
    if (!held || held->frame.Width() > INT32_MAX || held->frame.Height() > INT32_MAX) return std::nullopt;
    return gfx::Size{static_cast<int32_t>(held->frame.Width()), static_cast<int32_t>(held->frame.Height())};
}

plat::GlobalBlock EnhMetafileToMetafilePict(gfx::EnhMetafileHandle metafile) {
    const std::shared_ptr<const gfx::EnhMetafile> held = gfx::GetEnhMetafile(metafile);
    const std::optional<gfx::Size> extent = EnhMetafileExtent(metafile);
    if (!held || !extent) return {};
    // Only the recording and the frame's size are passed on; the frame's origin and the metafile's
    // own palette are not.
    return plat::GlobalBlock(MakeMetafilePictOf(SetMetafileBits(held->recording), *extent));
}

plat::GlobalBlock EnhMetafileToSnapShot32(gfx::EnhMetafileHandle metafile) {
    const std::shared_ptr<const gfx::EnhMetafile> held = gfx::GetEnhMetafile(metafile);
    const std::optional<gfx::Size> extent = EnhMetafileExtent(metafile);
    if (!held || !extent) return {};
    const std::optional<gfx::PictureBlockView> view = gfx::ReadPictureBlock(held->recording);
    if (!view) return {};
    try {
        // The image is kept but wrapped again with the frame's size, whatever size the recorded
        // block had. `held` keeps the recording alive until the copy is made.
        return plat::GlobalBlock::CopyOf(gfx::MakePictureBlock(*extent, view->image));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

plat::GlobalBlock EnhMetafileToDib(gfx::EnhMetafileHandle metafile) {
    const plat::GlobalBlock picture = EnhMetafileToSnapShot32(metafile);
    return picture ? SnapShot32ToDib(picture.Bytes()) : plat::GlobalBlock();
}

gfx::GdiPictureHandle EnhMetafileToBitmap(gfx::EnhMetafileHandle metafile) {
    const plat::GlobalBlock dib = EnhMetafileToDib(metafile);
    return dib ? DibToBitmap(dib.Bytes()) : 0;
}

gfx::GdiPictureHandle EnhMetafileToPalette(gfx::EnhMetafileHandle metafile) {
    const std::shared_ptr<const gfx::EnhMetafile> held = gfx::GetEnhMetafile(metafile);
    try {
        return held && !held->palette.empty() ? gfx::AddPalette(held->palette) : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

gfx::EnhMetafileHandle MetafilePictToEnhMetafile(plat::GlobalHandle metafilePict) {
    const std::optional<gfx::MetafilePict> fields = gfx::ReadMetafilePictBlock(metafilePict);
    if (!fields) return 0;
    // Both extents must be positive to count: 500 by 0 uses kUnsizedMetafileExtent for both sides,
    // not 500 for one. As the frame starts at 0, 0, its right and bottom also serve as the width
    // and height passed to GetMetafileBits.
    const bool sized = fields->xExt >= 1 && fields->yExt >= 1;
    const gfx::Rect frame{0, 0, sized ? fields->xExt : kUnsizedMetafileExtent, sized ? fields->yExt : kUnsizedMetafileExtent};
    try {
        std::vector<uint8_t> recording = GetMetafileBits(fields->metafile, {frame.right, frame.bottom});
        // The palette the metafile selects travels as the enhanced metafile's own.
        const std::shared_ptr<const gfx::PaletteEntries> selected = gfx::GetMetafilePalette(fields->metafile);
        return recording.empty() ? 0 : gfx::AddEnhMetafile({std::move(recording), frame, selected ? *selected : gfx::PaletteEntries{}});
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

gfx::EnhMetafileHandle DibToEnhMetafile(std::span<const uint8_t> dib, gfx::GdiPictureHandle palette) {
    plat::GlobalBlock pict = DibToMetafilePict(dib);
    if (!pict) return 0;
    const gfx::EnhMetafileHandle converted = MetafilePictToEnhMetafile(pict.Get());
    // Release gives up the block's ownership before FreeMetafilePictBlock frees it; otherwise
    // `pict` would free the same memory again at the end of its scope.
    static_cast<void>(gfx::FreeMetafilePictBlock(pict.Release()));
    const std::shared_ptr<const gfx::EnhMetafile> held = gfx::GetEnhMetafile(converted);
    const gfx::GdiPictureHandle selected = PaletteOfDibOrGiven(dib, palette);
    const std::shared_ptr<const gfx::PaletteEntries> entries = gfx::GetPalette(selected);
    // The temporary palette can go at once because `entries` shares its contents.
    static_cast<void>(gfx::DeleteGdiPicture(selected));
    // Without palette entries the first result stands, with any palette it took from the metafile
    // picture; if that conversion failed, `converted` is 0 and is the answer.
    if (!held || !entries) return converted;
    // The palette the picture was drawn with travels in the metafile.
    static_cast<void>(gfx::DeleteEnhMetafile(converted));
    try {
        // `held` still owns the recording and frame although the handle is gone. The contents are
        // read-only, so the metafile is registered anew with the palette; if memory runs out here,
        // neither version remains and the result is 0.
        return gfx::AddEnhMetafile({held->recording, held->frame, *entries});
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

gfx::EnhMetafileHandle BitmapToEnhMetafile(gfx::GdiPictureHandle bitmap, gfx::GdiPictureHandle palette) {
    const plat::GlobalBlock dib = BitmapToDib(bitmap);
    return dib ? DibToEnhMetafile(dib.Bytes(), palette) : 0;
}

}  // namespace vlk
