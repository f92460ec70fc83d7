// Device bitmaps, palettes and enhanced metafiles: their conversions to and from the other
// picture forms, the palettes of DIBs and the default palettes, the bits of an enhanced
// metafile, and an item drawing any presentation through its draw cache.
#include "control/core/olebase/gdi_picture_conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/objects/picture_media.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// Builds small DIBs by hand, sends them through the conversions between DIBs, bitmaps, palettes,
// metafile pictures and enhanced metafiles, and checks what comes back against the pixels or
// colours put in. Two sources feed the tests: a two-band 24-bit picture without a colour table,
// and a 1 x 1 indexed one that is there for its table. GDI objects travel as plain handles that
// the tests delete themselves, so a handle must be read before it is deleted or passed to
// PaletteSize. The last test draws such pictures through a client item and reads the pixels of the
// target.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// An 8 x 8 picture, red on the top half and blue below, as a 24-bit DIB.
gfx::ImagePixels TwoBandPixels() {
    gfx::ImagePixels pixels{8, 8, std::vector<uint32_t>(64, kRed)};
    // Pixel 32 is the first of row 4 (4 rows of 8), so rows 0 to 3 stay red; this relies on rows
    // being stored top-down.
    std::fill(pixels.rgb.begin() + 32, pixels.rgb.end(), kBlue);
    return pixels;
}
std::vector<uint8_t> TwoRowDib() { return plat::objects::MakeDib(TwoBandPixels()); }

// An 8-bit DIB, 1 x 1, whose colour table has `colours` entries (entry i is (i, 2i, 3i)) and
// whose bytes are cut `cut` bytes short of the table's end.
std::vector<uint8_t> IndexedDib(uint32_t colours, size_t cut = 0) {
    // The header starts as zeros and only the fields needed are stored: its own size at 0, width
    // at 4, height at 8, planes at 12, bits per pixel at 14 and the number of colours at 32.
    std::vector<uint8_t> dib(kDibInfoHeaderSize, 0);
    plat::StoreLittle<uint32_t>(dib.data(), kDibInfoHeaderSize);
    plat::StoreLittle<int32_t>(dib.data() + 4, 1);
    plat::StoreLittle<int32_t>(dib.data() + 8, 1);
    plat::StoreLittle<uint16_t>(dib.data() + 12, 1);
    plat::StoreLittle<uint16_t>(dib.data() + 14, 8);
    plat::StoreLittle<uint32_t>(dib.data() + 32, colours);
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t v = static_cast<uint8_t>(i);
        // A DIB colour table holds blue, green, red and a reserved byte, so the triple goes in
        // backwards: entry 2 is stored as 6, 4, 2, 0 and should be read as red 2, green 4, blue 6.
        dib.insert(dib.end(), {static_cast<uint8_t>(3 * v), static_cast<uint8_t>(2 * v), v, 0});
    }
    dib.resize(dib.size() - cut);
    // The single pixel takes one byte, padded to the four that a DIB row is aligned to. With a cut
    // it is left out, since its bytes would otherwise fill the gap and the table would look
    // complete again.
    if (cut == 0) dib.insert(dib.end(), 4, 0);
    return dib;
}

// Uses up the handle: the palette is deleted after counting, so callers must be done with it. A
// handle that names no palette counts as 0, which lets the tests check for "no palette made" and
// "no entries" in the same way.
size_t PaletteSize(gfx::GdiPictureHandle palette) {
    const auto entries = gfx::GetPalette(palette);
    const size_t size = entries ? entries->size() : 0;
    static_cast<void>(gfx::DeleteGdiPicture(palette));
    return size;
}

// Takes one bitmap to a DIB and to a snapshot and back, then tries handles and bytes that must be
// refused.
TEST(GdiPictureConversionsTest, BitmapsKeepTheirPixelsThroughEveryForm) {
    const gfx::GdiPictureHandle bitmap = DibToBitmap(TwoRowDib());
    ASSERT_NE(bitmap, 0u);
    ASSERT_NE(gfx::GetBitmap(bitmap), nullptr);
    EXPECT_EQ(gfx::GetBitmap(bitmap)->rgb, TwoBandPixels().rgb) << "rows top-down";
    EXPECT_EQ(BitmapToDib(bitmap).Bytes(), TwoRowDib());
    // The snapshot form has to be read back into a second bitmap to be compared; the pixels are
    // the measure here, not the handle.
    const plat::GlobalBlock recorded = BitmapToSnapShot32(bitmap);
    const gfx::GdiPictureHandle back = SnapShot32ToBitmap(recorded.Bytes());
    ASSERT_NE(gfx::GetBitmap(back), nullptr);
    EXPECT_EQ(gfx::GetBitmap(back)->rgb, gfx::GetBitmap(bitmap)->rgb);
    // A palette handle is no bitmap, and a handle let go is refused.
    const gfx::GdiPictureHandle palette = CreateDefaultPalette(1);
    EXPECT_FALSE(BitmapToDib(palette));
    // The handle is deleted first and then used on purpose: a conversion must look the handle up
    // and yield an empty block for one no longer known.
    EXPECT_TRUE(gfx::DeleteGdiPicture(back));
    EXPECT_FALSE(BitmapToDib(back));
    // All 64 bytes are zero, so the size field at the front reads 0 and no bitmap may be made from
    // it.
    EXPECT_EQ(DibToBitmap(std::vector<uint8_t>(64, 0)), 0u) << "a header of 64 bytes";
    for (const gfx::GdiPictureHandle handle : {bitmap, palette}) EXPECT_TRUE(gfx::DeleteGdiPicture(handle));
}

TEST(GdiPictureConversionsTest, PalettesComeFromColourTablesAndDefaultsFromTheDepth) {
    const gfx::GdiPictureHandle palette = DibToPalette(IndexedDib(3));
    const auto entries = gfx::GetPalette(palette);
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[2], (gfx::PaletteEntry{2, 4, 6, 0})) << "blue, green, red swapped into palette order";
    const gfx::GdiPictureHandle copy = CopyPalette(palette);
    // The copy must be a handle of its own, or deleting one below would take the other with it.
    ASSERT_NE(copy, palette);
    EXPECT_EQ(*gfx::GetPalette(copy), *entries);
    // Called only for its deletion; the entries were compared while both palettes still existed.
    static_cast<void>(PaletteSize(copy));
    static_cast<void>(PaletteSize(palette));
    // The table is one byte short of its three entries. The whole palette is refused rather than
    // the two complete entries being kept.
    EXPECT_EQ(PaletteSize(DibToPalette(IndexedDib(3, 1))), 0u) << "a table cut short";
    EXPECT_EQ(PaletteSize(DibToPalette(TwoRowDib())), 0u) << "24 bits: no table";

    // A device's system palette is the one it starts with; only devices of 8 bits or fewer have
    // one.
    struct Case {
        // The depth asked for, then the entries expected of CreateDefaultPalette and of
        // CreateSystemPalette, where 0 stands for no palette.
        int32_t bits;
        size_t entries;
        size_t system;
    };
    // The depths sit on both sides of each change: 1 bit gives 2 entries, 2 to 4 give 20, 5 to 15
    // give 256, and 0 or 16 and up give none. The system palette agrees up to 8 bits and is gone
    // from 9 on.
    for (const Case c : {Case{0, 0, 0}, Case{1, 2, 2}, Case{2, 20, 20}, Case{4, 20, 20}, Case{5, 256, 256},
                         Case{8, 256, 256}, Case{9, 256, 0}, Case{15, 256, 0}, Case{16, 0, 0}, Case{24, 0, 0}}) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(PaletteSize(CreateSystemPalette(c.bits)), c.system);
        const gfx::GdiPictureHandle made = CreateDefaultPalette(c.bits);
        if (c.entries == 256) {
            // The entries are looked at before PaletteSize below deletes the palette. Entry 0 is
            // white and the last one black; entry 1 differs from entry 0 in blue alone, 192 after
            // 255, which fixes the order of the levels.
            const auto cube = gfx::GetPalette(made);
            EXPECT_EQ(cube->front(), (gfx::PaletteEntry{255, 255, 255, 0})) << "each level from its highest down";
            EXPECT_EQ(cube->back(), (gfx::PaletteEntry{0, 0, 0, 0}));
            EXPECT_EQ((*cube)[1], (gfx::PaletteEntry{255, 255, 192, 0})) << "blue changes fastest";
        }
        EXPECT_EQ(PaletteSize(made), c.entries);
    }
    EXPECT_EQ(CreateSystemPalette(), 0u) << "the screen has 24 bits";
}

TEST(GdiPictureConversionsTest, AMetafileOfADibSelectsTheDibsColoursAndPassesThemOn) {
    plat::GlobalBlock indexed = DibToMetafilePict(IndexedDib(3));
    ASSERT_TRUE(indexed);
    // The palette is found in the picture itself: the DIB's three colours were selected when the
    // metafile was made, so they can be read back without the DIB.
    const gfx::GdiPictureHandle palette = MetafilePictToPalette(indexed.Get());
    ASSERT_NE(gfx::GetPalette(palette), nullptr);
    EXPECT_EQ(*gfx::GetPalette(palette), *gfx::GetPalette(DibToPalette(IndexedDib(3))));
    EXPECT_EQ(PaletteSize(palette), 3u);
    const gfx::EnhMetafileHandle enhanced = MetafilePictToEnhMetafile(indexed.Get());
    EXPECT_EQ(PaletteSize(EnhMetafileToPalette(enhanced)), 3u) << "the enhanced metafile takes it as its own";
    static_cast<void>(gfx::DeleteEnhMetafile(enhanced));
    // Release takes the block away from its wrapper, so that FreeMetafilePictBlock is the only one
    // to free it.
    static_cast<void>(gfx::FreeMetafilePictBlock(indexed.Release()));

    // A picture that selects no palette yields none; nor does a block that is no picture.
    plat::GlobalBlock direct = DibToMetafilePict(TwoRowDib());
    ASSERT_TRUE(direct);
    EXPECT_EQ(MetafilePictToPalette(direct.Get()), 0u);
    static_cast<void>(gfx::FreeMetafilePictBlock(direct.Release()));
    // The block has been released and freed by now, so what Get returns names no picture, and the
    // answer must be 0 rather than a read of freed memory.
    EXPECT_EQ(MetafilePictToPalette(direct.Get()), 0u);
}

TEST(GdiPictureConversionsTest, BitmapHeadersTakeTheirDepthAndColourTableFromTheBitmap) {
    // The planes, bits and keepDepth go in; bitCount and colours are what the header must then
    // say.
    struct Case {
        uint16_t planes;
        uint16_t bits;
        bool keepDepth;
        uint16_t bitCount;
        uint32_t colours;
    };
    // The depth is planes times bits, raised to the next DIB depth: 1 x 2 gives 4, 4 x 2 gives 8,
    // and 0 counts as 1. Above 8 bits the result is 24 unless the depth is kept, when 12 becomes
    // 16 and 32 stays 32. The last case multiplies 0xFFFF by itself, which does not fit a 32-bit
    // signed int, the type that uint16_t operands are promoted to; it must still end at 32.
    const Case cases[] = {
        {1, 1, false, 1, 2},    {1, 0, false, 1, 2},    {1, 2, false, 4, 16},   {2, 2, false, 4, 16},
        {1, 4, false, 4, 16},   {1, 8, false, 8, 256},  {4, 2, true, 8, 256},   {1, 16, false, 24, 0},
        {1, 16, true, 16, 0},   {1, 12, true, 16, 0},   {1, 24, true, 24, 0},   {1, 32, false, 24, 0},
        {1, 32, true, 32, 0},   {3, 8, true, 24, 0},    {0xFFFF, 0xFFFF, true, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.planes) + " x " + std::to_string(c.bits) + (c.keepDepth ? " kept" : ""));
        // The height of -5 must pass through with its sign, since a negative height marks a DIB
        // whose rows run top-down.
        const std::vector<uint8_t> bytes = MakeBitmapInfoHeader({7, -5, c.planes, c.bits}, c.keepDepth).Bytes();
        // The block is header plus table with no pixels: 8 bits need 256 entries of 4 bytes, so
        // 1024 bytes follow the header, and 24 bits need none.
        ASSERT_EQ(bytes.size(), kDibInfoHeaderSize + 4 * c.colours);
        EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data()), kDibInfoHeaderSize);
        EXPECT_EQ(plat::LoadLittle<int32_t>(bytes.data() + 4), 7);
        EXPECT_EQ(plat::LoadLittle<int32_t>(bytes.data() + 8), -5);
        EXPECT_EQ(plat::LoadLittle<uint16_t>(bytes.data() + 12), 1);
        EXPECT_EQ(plat::LoadLittle<uint16_t>(bytes.data() + 14), c.bitCount);
        // The header counts pixels per metre: 96 / 0.0254 is 3779.5, rounded up to 3780.
        EXPECT_EQ(plat::LoadLittle<int32_t>(bytes.data() + 24), 3780) << "96 dots an inch";
        EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data() + 32), c.colours);
        EXPECT_EQ(DibColorCount(bytes), c.colours);
        EXPECT_EQ(DibColorTableSize(bytes), 4 * c.colours) << "the room made is the table the header names";
        EXPECT_TRUE(std::all_of(bytes.begin() + kDibInfoHeaderSize, bytes.end(), [](uint8_t b) { return b == 0; }));
    }
    const std::vector<uint8_t> finer = MakeBitmapInfoHeader({1, 1, 1, 24}, false, 300).Bytes();
    // The vertical resolution at 28 is read this time, the horizontal one above being at 24: 300 /
    // 0.0254 is 11811.02, so 11811.
    EXPECT_EQ(plat::LoadLittle<int32_t>(finer.data() + 28), 11811);
}

TEST(GdiPictureConversionsTest, EnhancedMetafilesConvertAtTheirFrameAndTheirBitsReadBack) {
    const std::vector<uint8_t> dib = TwoRowDib();
    const gfx::GdiPictureHandle palette = DibToPalette(IndexedDib(2));
    // The 24-bit DIB has no colour table of its own, so the two entries found in the metafile
    // below can only come from the palette passed here.
    const gfx::EnhMetafileHandle metafile = DibToEnhMetafile(dib, palette);
    ASSERT_NE(metafile, 0u);
    EXPECT_EQ(EnhMetafileExtent(metafile), (gfx::Size{PixelsToHimetric(8), PixelsToHimetric(8)}));
    EXPECT_EQ(PaletteSize(EnhMetafileToPalette(metafile)), 2u) << "the palette drawn with travels along";

    plat::GlobalBlock pict = EnhMetafileToMetafilePict(metafile);
    const auto fields = gfx::ReadMetafilePictBlock(pict.Get());
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->xExt, PixelsToHimetric(8));
    EXPECT_EQ(fields->mappingMode, gfx::kMappingAnisotropic);
    // As with every metafile picture in these tests, the block is released from its wrapper before
    // it is freed, to keep it from being freed twice.
    static_cast<void>(gfx::FreeMetafilePictBlock(pict.Release()));
    const plat::GlobalBlock back = EnhMetafileToDib(metafile);
    const auto pixels = ReadDib(back.Bytes());
    ASSERT_TRUE(pixels.has_value());
    // The size goes from pixels to hundredths of a millimetre and back, rounding on the way, so
    // the width may be one pixel off. The corner pixels checked next keep their colours either
    // way.
    EXPECT_NEAR(pixels->width, 8, 1);
    EXPECT_EQ(pixels->rgb.front(), kRed);
    EXPECT_EQ(pixels->rgb.back(), kBlue);

    const std::vector<uint8_t> bits = GetEnhMetafileBits(metafile);
    ASSERT_GT(bits.size(), kEnhMetafileHeaderSize);
    // The field at 4 counts the bytes behind the header, not the whole block.
    EXPECT_EQ(plat::LoadLittle<uint32_t>(bits.data() + 4), bits.size() - kEnhMetafileHeaderSize);
    const gfx::EnhMetafileHandle read = SetEnhMetafileBits(bits);
    ASSERT_NE(read, 0u);
    // Reading the bits and writing them again must give the same bytes, so nothing in them may
    // depend on the handle.
    EXPECT_EQ(GetEnhMetafileBits(read), bits);
    // Damaged headers make nothing.
    struct Damage {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // Each case overwrites one 32-bit field in a fresh copy of the good bits, so a refusal can be
    // put down to that field alone. The last one sets a value at offset 40, where the bytes have
    // to stay as they were written.
    for (const Damage d : {Damage{"type", 0, 2}, Damage{"count", 4, 1}, Damage{"signature", 24, 0}, Damage{"palette", 28, 9},
                           Damage{"empty frame", 16, 0}, Damage{"a byte past the fields", 40, 1}}) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> damaged = bits;
        plat::StoreLittle<uint32_t>(damaged.data() + d.offset, d.value);
        EXPECT_EQ(SetEnhMetafileBits(damaged), 0u);
    }
    // With the last byte gone the count at offset 4 is one more than the bytes that follow the
    // header.
    EXPECT_EQ(SetEnhMetafileBits(std::vector<uint8_t>(bits.begin(), bits.end() - 1)), 0u);
    for (const gfx::EnhMetafileHandle handle : {metafile, read}) EXPECT_TRUE(gfx::DeleteEnhMetafile(handle));
    // The delete must succeed: the metafile was drawn with this palette but did not take it over,
    // so it still belongs to the test.
    EXPECT_TRUE(gfx::DeleteGdiPicture(palette));
}

TEST(GdiPictureConversionsTest, DuplicatedMediaNameTheSameObjectUnderHandlesOfTheirOwn) {
    for (const uint32_t tymed : {plat::TYMED_GDI, plat::TYMED_ENHMF}) {
        SCOPED_TRACE(tymed);
        plat::StgMedium medium;
        medium.tymed = tymed;
        medium.gdiObject = tymed == plat::TYMED_GDI ? DibToBitmap(TwoRowDib()) : DibToEnhMetafile(TwoRowDib(), 0);
        plat::StgMedium copy;
        ASSERT_EQ(plat::DuplicateStgMedium(medium, &copy), plat::S_OK);
        // Distinct handles are what allow each medium to be released by itself; with a shared one,
        // the first release would destroy the picture for both.
        EXPECT_NE(copy.gdiObject, medium.gdiObject);
        plat::ReleaseStgMedium(&medium);
        EXPECT_EQ(BitmapToDib(medium.gdiObject).Bytes().size(), 0u);
        // The handle says nothing about its kind, so tymed has to choose the conversion.
        const plat::GlobalBlock dib = tymed == plat::TYMED_GDI ? BitmapToDib(copy.gdiObject) : EnhMetafileToDib(copy.gdiObject);
        EXPECT_TRUE(dib) << "the copy lives on";
        plat::ReleaseStgMedium(&copy);
    }
}

TEST(GdiPictureConversionsTest, AnItemDrawsAnyPresentationThroughItsDrawCache) {
    const std::vector<uint8_t> dib = TwoRowDib();
    struct Case {
        const char* what;
        plat::FormatEtc format;
        plat::StgMedium medium;
    };
    // The test releases none of these three media itself; each is handed to an item by
    // SetPresentation in the loop.
    plat::StgMedium dibMedium{plat::TYMED_HGLOBAL};
    dibMedium.hGlobal = plat::GlobalBlock::CopyOf(dib).Release();
    plat::StgMedium bitmapMedium{plat::TYMED_GDI};
    bitmapMedium.gdiObject = DibToBitmap(dib);
    plat::StgMedium enhMedium{plat::TYMED_ENHMF};
    enhMedium.gdiObject = DibToEnhMetafile(dib, 0);
    const Case cases[] = {
        {"DIB", {plat::CF_DIB, plat::DVASPECT_CONTENT, -1, plat::TYMED_HGLOBAL}, dibMedium},
        {"bitmap", {plat::CF_BITMAP, plat::DVASPECT_CONTENT, -1, plat::TYMED_GDI}, bitmapMedium},
        {"enhanced metafile", {plat::CF_ENHMETAFILE, plat::DVASPECT_CONTENT, -1, plat::TYMED_ENHMF}, enhMedium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* item = new CVlClientItem();
        // The format goes in before the medium, here and for the replacement below, because it
        // tells what kind of picture the medium carries.
        item->SetPresentationFormat(c.format);
        item->SetPresentation(c.medium);
        EXPECT_FALSE(item->HasDrawCache());
        auto bitmap = gfx::CreateBitmapDevice({0, 0, 20, 20}, 24, gfx::kBlack);
        // The 8 x 8 picture is stretched over 20 x 20, which puts the change of colour at row 10:
        // row 2 lies well inside the red and row 17 well inside the blue. The black ground would
        // show if nothing had been drawn.
        ASSERT_TRUE(item->Draw(*bitmap, {0, 0, 20, 20}));
        // Drawing has to be flushed before pixels are read directly, or the reads could miss it.
        bitmap->Pixels()->Flush();
        EXPECT_EQ(bitmap->Pixels()->ColourAt({10, 2}), gfx::MakeColour(0xFF, 0, 0));
        EXPECT_EQ(bitmap->Pixels()->ColourAt({10, 17}), gfx::MakeColour(0, 0, 0xFF));
        EXPECT_TRUE(item->HasDrawCache()) << "made on first drawing";
        // A new presentation lets the cache go.
        plat::StgMedium next{plat::TYMED_HGLOBAL};
        next.hGlobal = plat::GlobalBlock::CopyOf(dib).Release();
        item->SetPresentationFormat({plat::CF_DIB, plat::DVASPECT_CONTENT, -1, plat::TYMED_HGLOBAL});
        item->SetPresentation(next);
        // A cache kept here would go on showing the picture of the old presentation.
        EXPECT_FALSE(item->HasDrawCache());
        // The item was made with new and is let go through its reference count, not with delete.
        item->ExternalRelease();
    }
}

}  // namespace
}  // namespace vlk
