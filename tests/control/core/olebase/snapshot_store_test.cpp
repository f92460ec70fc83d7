// Presentation snapshots: the snapshot stream of each format read and written, the extents the
// store measures, the older snapshot block and the conversions between the picture forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "control/core/olebase/gdi_picture_conversions.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_block.h"
#include "control/core/olebase/snapshot_store.h"
#include "platform/gfx/picture_block.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/ole_moniker.h"
#include "tests/control/core/olebase/memory_stream.h"
#include "platform/gfx/metafile.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// Fills the whole image with one colour, given as 0xRRGGBB, so a test that needs only a valid
// picture can ignore its pixels. Both sides must be positive, since their product is the pixel
// count.
std::vector<uint8_t> Png(int32_t width, int32_t height, uint32_t colour) {
    gfx::ImagePixels pixels{width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), colour)};
    return gfx::EncodePng(pixels);
}

// A "VLSnapShot32" picture of a 4 x 2 red image at the extent given.
std::vector<uint8_t> Recorded(int32_t width, int32_t height) {
    // The extent is stored apart from the image, so a test can give 0 or a negative side and still
    // have a picture with valid pixels.
    return gfx::MakePictureBlock({width, height}, Png(4, 2, 0xFF0000));
}

// A packed DIB with the header size, bits per pixel and height given, 4 pixels wide.
std::vector<uint8_t> Dib(uint32_t headerSize, uint16_t bits, int32_t height, uint32_t colorsUsed = 0) {
    // At least four bytes are kept so that the size field can be written even for a header size of
    // 0. For sizes such as 0 and 16 nothing but that field is filled in.
    std::vector<uint8_t> dib(std::max<size_t>(headerSize, 4), 0);
    plat::StoreLittle<uint32_t>(dib.data(), headerSize);
    // The core header holds width and height as 16-bit fields, so negative heights, meaning
    // top-down rows, are for the larger headers with their signed 32-bit fields.
    if (headerSize == kDibCoreHeaderSize) {
        plat::StoreLittle<uint16_t>(dib.data() + 4, 4);
        plat::StoreLittle<uint16_t>(dib.data() + 6, static_cast<uint16_t>(height));
        plat::StoreLittle<uint16_t>(dib.data() + 8, 1);
        plat::StoreLittle<uint16_t>(dib.data() + 10, bits);
    } else if (headerSize >= kDibInfoHeaderSize) {
        plat::StoreLittle<int32_t>(dib.data() + 4, 4);
        plat::StoreLittle<int32_t>(dib.data() + 8, height);
        plat::StoreLittle<uint16_t>(dib.data() + 12, 1);
        plat::StoreLittle<uint16_t>(dib.data() + 14, bits);
        plat::StoreLittle<uint32_t>(dib.data() + 32, colorsUsed);
    }
    // DibColorTableSize reads the fields stored above, so they must be complete before this call.
    // Other header sizes get no table, and their pixels follow the header directly.
    const uint32_t table = headerSize == kDibInfoHeaderSize || headerSize == kDibCoreHeaderSize ? DibColorTableSize(dib) : 0;
    // Rows are padded to whole 32-bit words. Four pixels of 24 bits are 96 bits, giving (96 + 31)
    // / 32 = 3 words or 12 bytes; four pixels of 1 bit still take 4 bytes.
    const size_t stride = ((size_t{bits} * 4 + 31) / 32) * 4;
    dib.resize(dib.size() + table + stride * static_cast<size_t>(height < 0 ? -height : height), 0);
    // Two 4-byte entries make 8 bytes, so this leaves out the core header, whose two 3-byte
    // entries make 6 and would put entry 1 at another offset.
    if (bits == 1 && table >= 8) {
        dib[headerSize + 4] = dib[headerSize + 5] = dib[headerSize + 6] = 0xFF;  // entry 1 white
        // 0xA0 is 1010 0000 in binary, and the highest bit is the leftmost pixel. Only the first
        // stored row is marked; the others stay at entry 0, black, which lets a test tell
        // bottom-up from top-down.
        dib[headerSize + table] = 0xA0;                                          // pixels 0 and 2 white
    }
    return dib;
}

// Lays out a snapshot stream: the name in a zero-padded field of fixed size, then the payload. The
// name must fit in the field, because the copy does not check its length.
std::vector<uint8_t> Named(const std::string& name, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes(kSnapShotNameSize, 0);
    std::copy(name.begin(), name.end(), bytes.begin());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// Release hands the block over to the medium, so whoever receives the medium must free it with
// ReleaseStgMedium.
plat::StgMedium Global(const std::vector<uint8_t>& bytes) {
    plat::StgMedium medium;
    medium.tymed = plat::TYMED_HGLOBAL;
    medium.hGlobal = plat::GlobalBlock::CopyOf(bytes).Release();
    return medium;
}

// A device bitmap of a DIB's pixels, or an enhanced metafile of a recorded picture framed by the
// rectangle (with the palette given), as media.
plat::StgMedium BitmapMedium(const std::vector<uint8_t>& dib) {
    plat::StgMedium medium;
    medium.tymed = plat::TYMED_GDI;
    medium.gdiObject = DibToBitmap(dib);
    return medium;
}
// The recorded picture is always 500 x 250, whatever the frame, so a measurement that took the
// picture's extent instead of the frame's would show up.
plat::StgMedium EnhMetafileMedium(const gfx::Rect& frame, gfx::PaletteEntries palette = {}) {
    plat::StgMedium medium;
    medium.tymed = plat::TYMED_ENHMF;
    medium.gdiObject = gfx::AddEnhMetafile({Recorded(500, 250), frame, std::move(palette)});
    return medium;
}
// The bytes of an "ENHMETA" stream's payload for the enhanced metafile.
std::vector<uint8_t> EnhBits(const gfx::Rect& frame) {
    plat::StgMedium medium = EnhMetafileMedium(frame);
    // The bits are copied out before the medium is released, as the metafile handle is of no use
    // afterwards.
    std::vector<uint8_t> bits = GetEnhMetafileBits(medium.gdiObject);
    plat::ReleaseStgMedium(&medium);
    return bits;
}

// The metafile inside is always recorded at 500 x 250, while the extents in the picture block are
// the caller's, including zero and negative ones.
plat::StgMedium MetafileMedium(int32_t xExtent, int32_t yExtent) {
    plat::StgMedium medium;
    medium.tymed = plat::TYMED_MFPICT;
    medium.hGlobal = MakeMetafilePictOf(SetMetafileBits(Recorded(500, 250)), {xExtent, yExtent});
    return medium;
}

// Each case is a whole stream given to ReadSnapShot. A recognised name sets the format even when
// the payload is then refused, which is why most failing cases still expect one.
TEST(SnapShotStoreTest, StreamsReadOnlyWithAKnownNameAndAPayload) {
    const CSnapShotStore store;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool reads;
        // The format expected after the call, or 0 where the name is not recognised and the format
        // is not checked.
        uint32_t format;
    };
    const std::vector<uint8_t> metafileHead(plat::gfx::kMetafilePictSize, 0);
    std::vector<uint8_t> metafile = metafileHead;
    const std::vector<uint8_t> bits = Recorded(500, 250);
    metafile.insert(metafile.end(), bits.begin(), bits.end());
    // One good payload is the base of the damaged ones below, each of which changes a single
    // field, so a refusal can only come from that field.
    const std::vector<uint8_t> enh = EnhBits({0, 0, 800, 600});
    std::vector<uint8_t> enhOverCount = enh;
    plat::StoreLittle<uint32_t>(enhOverCount.data() + 4, static_cast<uint32_t>(enh.size()));  // beyond the stream
    std::vector<uint8_t> enhShortPicture = enh;
    plat::StoreLittle<uint32_t>(enhShortPicture.data() + 32, 10);  // the lengths disagree
    const Case cases[] = {
        {"DIB without payload", Named("DIB", {}), false, plat::CF_DIB},
        {"VLSnapShot without payload", Named("VLSnapShot", {}), false, store.SnapShotFormat()},
        {"VLSnapShot32 without payload", Named("VLSnapShot32", {}), false, store.SnapShot32Format()},
        {"dib in lower case", Named("dib", Dib(40, 24, 2)), false, 0},
        {"unknown name", Named("PICTURE", Dib(40, 24, 2)), false, 0},
        {"short name field", std::vector<uint8_t>(31, 'D'), false, 0},
        {"METAFILE of 47 bytes", Named("METAFILE", std::vector<uint8_t>(15, 0)), false, plat::CF_METAFILEPICT},
        {"METAFILE without a picture", Named("METAFILE", metafileHead), false, plat::CF_METAFILEPICT},
        {"BITMAP without payload", Named("BITMAP", {}), false, plat::CF_BITMAP},
        {"BITMAP of a DIB of another header", Named("BITMAP", Dib(64, 24, 2)), false, plat::CF_BITMAP},
        {"BITMAP", Named("BITMAP", Dib(40, 24, 2)), true, plat::CF_BITMAP},
        {"ENHMETA shorter than its header", Named("ENHMETA", std::vector<uint8_t>(enh.begin(), enh.begin() + 87)), false,
         plat::CF_ENHMETAFILE},
        {"ENHMETA counting more than the stream", Named("ENHMETA", enhOverCount), false, plat::CF_ENHMETAFILE},
        {"ENHMETA whose lengths disagree", Named("ENHMETA", enhShortPicture), false, plat::CF_ENHMETAFILE},
        {"ENHMETA", Named("ENHMETA", enh), true, plat::CF_ENHMETAFILE},
        {"DIB", Named("DIB", Dib(40, 24, 2)), true, plat::CF_DIB},
        {"METAFILE", Named("METAFILE", metafile), true, plat::CF_METAFILEPICT},
        {"VLSnapShot32", Named("VLSnapShot32", Recorded(100, 50)), true, store.SnapShot32Format()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::FormatEtc format;
        plat::StgMedium medium;
        // A value that is no medium type, set beforehand so that finding TYMED_NULL after a failed
        // read proves the call cleared the medium itself.
        medium.tymed = 99;
        EXPECT_EQ(store.ReadSnapShot(test::StreamOf(c.bytes).Get(), &format, &medium), c.reads);
        if (c.format != 0) EXPECT_EQ(format.format, c.format);
        if (!c.reads) EXPECT_EQ(medium.tymed, plat::TYMED_NULL) << "a failed read leaves the medium cleared";
        plat::ReleaseStgMedium(&medium);
    }
}

// Sends one medium of each format through WriteSnapShot and ReadSnapShot. The medium read back has
// handles of its own, so the contents behind the handles are compared and not the handles.
TEST(SnapShotStoreTest, WrittenSnapshotsReadBackAsTheyWere) {
    const CSnapShotStore store;
    struct Case {
        uint32_t format;
        plat::StgMedium medium;
    };
    const Case cases[] = {
        {store.SnapShot32Format(), Global(Recorded(300, 200))},
        {plat::CF_DIB, Global(Dib(40, 8, -3))},
        {store.SnapShotFormat(), Global(std::vector<uint8_t>(600, 7))},
        {plat::CF_METAFILEPICT, MetafileMedium(700, 350)},
        {plat::CF_BITMAP, BitmapMedium(Dib(40, 24, 3))},
        {plat::CF_ENHMETAFILE, EnhMetafileMedium({10, 20, 810, 620}, {{1, 2, 3, 0}, {4, 5, 6, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        plat::ComPtr<plat::IStream> stream = test::StreamOf({});
        const plat::FormatEtc format = store.DescriptionOf(c.format);
        ASSERT_TRUE(store.WriteSnapShot(&format, &c.medium, stream.Get()));
        // Writing leaves the stream position behind the snapshot, so it must go back to the start
        // before the same stream can be read.
        ASSERT_TRUE(plat::Succeeded(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
        plat::FormatEtc readFormat;
        plat::StgMedium read;
        ASSERT_TRUE(store.ReadSnapShot(stream.Get(), &readFormat, &read));
        EXPECT_EQ(readFormat.format, c.format);
        EXPECT_EQ(read.tymed, c.medium.tymed);
        // How the contents are reached depends on the kind of medium. A metafile picture holds a
        // further handle, so its extents and the bits of its metafile are compared separately,
        // both metafiles being asked for at the same extent.
        if (c.medium.tymed == plat::TYMED_MFPICT) {
            const auto original = plat::gfx::ReadMetafilePictBlock(c.medium.hGlobal);
            const auto back = plat::gfx::ReadMetafilePictBlock(read.hGlobal);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->xExt, 700);
            EXPECT_EQ(back->yExt, 350);
            EXPECT_EQ(GetMetafileBits(back->metafile, {700, 350}), GetMetafileBits(original->metafile, {700, 350}));
        } else if (c.medium.tymed == plat::TYMED_GDI) {
            // The pointer is checked with ASSERT because the next line reads through it.
            ASSERT_NE(gfx::GetBitmap(read.gdiObject), nullptr);
            EXPECT_EQ(gfx::GetBitmap(read.gdiObject)->rgb, gfx::GetBitmap(c.medium.gdiObject)->rgb);
        } else if (c.medium.tymed == plat::TYMED_ENHMF) {
            ASSERT_NE(gfx::GetEnhMetafile(read.gdiObject), nullptr);
            // The frame has an origin other than 0, 0, so a read that kept only the width and
            // height would fail here.
            EXPECT_EQ(gfx::GetEnhMetafile(read.gdiObject)->frame, (gfx::Rect{10, 20, 810, 620}));
            EXPECT_EQ(GetEnhMetafileBits(read.gdiObject), GetEnhMetafileBits(c.medium.gdiObject));
        } else {
            // Blocks of global memory must come back byte for byte; the DIB among them is
            // top-down, so its negative height has to survive as well.
            EXPECT_EQ(plat::GlobalBytes(read.hGlobal), plat::GlobalBytes(c.medium.hGlobal));
        }
        plat::ReleaseStgMedium(&read);
        // The cases are const and ReleaseStgMedium needs a medium it can change. The copy carries
        // the same handles, so releasing it frees what the case owns, and the case must not be
        // used after this.
        plat::StgMedium owned = c.medium;
        plat::ReleaseStgMedium(&owned);
    }
    // Nothing is written without a handle, for a handle that is not live or one of another kind.
    plat::ComPtr<plat::IStream> stream = test::StreamOf({});
    const plat::FormatEtc dib = store.DescriptionOf(plat::CF_DIB);
    const plat::StgMedium empty{plat::TYMED_HGLOBAL};
    EXPECT_FALSE(store.WriteSnapShot(&dib, &empty, stream.Get()));
    plat::StgMedium bitmap{plat::TYMED_GDI};
    bitmap.gdiObject = 0x7FFFFFFF;
    const plat::FormatEtc bitmapFormat = store.DescriptionOf(plat::CF_BITMAP);
    EXPECT_FALSE(store.WriteSnapShot(&bitmapFormat, &bitmap, stream.Get()));
    plat::StgMedium palette{plat::TYMED_GDI};
    // This handle is live, unlike the one before, so the refusal has to come from the kind of
    // object behind it.
    palette.gdiObject = CreateDefaultPalette(1);
    EXPECT_FALSE(store.WriteSnapShot(&bitmapFormat, &palette, stream.Get())) << "a palette is not a bitmap";
    plat::ReleaseStgMedium(&palette);
    plat::StgMedium enh = EnhMetafileMedium({0, 0, 100, 100});
    EXPECT_FALSE(store.WriteSnapShot(&bitmapFormat, &enh, stream.Get())) << "an enhanced metafile is not a bitmap";
    plat::ReleaseStgMedium(&enh);
    // The same stream served all the refused writes, so a size of 0 shows that not even the name
    // field was written before the medium was found unusable.
    EXPECT_EQ(GetStreamSize(stream.Get()), 0u);
}

// The optional last argument of ReadSnapShot receives a palette built from the DIB's colour table.
// The number of entries follows the table: 2 for 1 bit, the used count of 3 for 8 bits, and none
// for 24 bits.
TEST(SnapShotStoreTest, ABitmapSnapshotGivesThePaletteOfItsColourTableOnRequest) {
    const CSnapShotStore store;
    struct Case {
        const char* what;
        std::vector<uint8_t> dib;
        size_t entries;
    };
    const Case cases[] = {
        {"1 bit", Dib(40, 1, 2), 2},
        {"8 bits, 3 colours used", Dib(40, 8, 2, 3), 3},
        {"24 bits", Dib(40, 24, 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::FormatEtc format;
        plat::StgMedium medium;
        gfx::GdiPictureHandle palette = 0;
        ASSERT_TRUE(store.ReadSnapShot(test::StreamOf(Named("BITMAP", c.dib)).Get(), &format, &medium, &palette));
        EXPECT_EQ(medium.tymed, plat::TYMED_GDI);
        const auto entries = gfx::GetPalette(palette);
        // A missing palette and an empty one both count as 0 entries, which is what the 24-bit
        // case expects.
        EXPECT_EQ(entries ? entries->size() : 0u, c.entries);
        if (c.entries == 2) EXPECT_EQ((*entries)[1], (gfx::PaletteEntry{0xFF, 0xFF, 0xFF, 0})) << "entry 1 is white";
        // The palette is a separate object that ReleaseStgMedium knows nothing of, so it is
        // deleted on its own. The result is ignored because the 24-bit case may have none to
        // delete.
        static_cast<void>(gfx::DeleteGdiPicture(palette));
        plat::ReleaseStgMedium(&medium);
    }
}

// Extents are in 1/100 mm. Pixels convert at 96 to the inch, rounded down: 4 pixels give 4 * 2540
// / 96 = 105 and 48 give 1270. Older blocks store 1/40 mm, so 4000 x 2000 there becomes 10000 x
// 5000. A metafile picture needs both sides positive, or it measures as 10000 x 10000.
TEST(SnapShotStoreTest, ExtentsAreMeasuredByFormat) {
    const CSnapShotStore store;
    const auto header = [](int32_t width, int32_t height) {
        const gfx::Size extent{width, height};
        return DefaultSnapShotHeader(&extent);
    };
    // An older block whose stored extent is too small is measured from its picture (400 x 800
    // in 1/40 mm gives 1000 x 2000).
    const plat::GlobalBlock small = WrapPicture(gfx::MakePictureBlock({400, 800}, Png(2, 2, 0)), nullptr);
    // 80 in 1/40 mm is 200 in 1/100 mm, the largest stored extent that is still passed over in
    // favour of the picture's own.
    const SnapShotHeader tiny = header(80, 80);
    // The picture is taken out of its block and wrapped again under the tiny header, so the stored
    // extent and the picture's extent disagree and the result shows which of them was used.
    const plat::GlobalBlock smallStored = BuildOldSnapShot(SplitSnapShotBlock(small.Get(), nullptr, false).Bytes(), tiny);
    struct Case {
        const char* what;
        uint32_t format;
        plat::StgMedium medium;
        // Empty where GetExtent must return false; the measured size is then not looked at.
        std::optional<gfx::Size> extent;
    };
    const Case cases[] = {
        {"metafile 0 x 0", plat::CF_METAFILEPICT, MetafileMedium(0, 0), gfx::Size{10000, 10000}},
        {"metafile -3 x -4", plat::CF_METAFILEPICT, MetafileMedium(-3, -4), gfx::Size{10000, 10000}},
        {"metafile 1 x 1", plat::CF_METAFILEPICT, MetafileMedium(1, 1), gfx::Size{1, 1}},
        {"metafile 1 x 0", plat::CF_METAFILEPICT, MetafileMedium(1, 0), gfx::Size{10000, 10000}},
        {"DIB 4 x 48 pixels", plat::CF_DIB, Global(Dib(40, 24, -48)), gfx::Size{105, 1270}},
        {"DIB core header", plat::CF_DIB, Global(Dib(12, 24, 96)), gfx::Size{105, 2540}},
        {"DIB header of 64", plat::CF_DIB, Global(Dib(64, 24, 2)), std::nullopt},
        {"VLSnapShot32", store.SnapShot32Format(), Global(Recorded(1234, 567)), gfx::Size{1234, 567}},
        {"VLSnapShot32 0 x 0", store.SnapShot32Format(), Global(Recorded(0, 0)), std::nullopt},
        {"VLSnapShot stored", store.SnapShotFormat(),
         Global(BuildOldSnapShot(std::vector<uint8_t>(8, 1), header(4000, 2000)).Bytes()), gfx::Size{10000, 5000}},
        {"VLSnapShot stored 200 or less", store.SnapShotFormat(), Global(smallStored.Bytes()), gfx::Size{1000, 2000}},
        {"BITMAP 4 x 48 pixels", plat::CF_BITMAP, BitmapMedium(Dib(40, 24, -48)), gfx::Size{105, 1270}},
        {"ENHMETA frame", plat::CF_ENHMETAFILE, EnhMetafileMedium({-100, 50, 2900, 1050}), gfx::Size{3000, 1000}},
        {"VLSnapShot without a picture", store.SnapShotFormat(),
         Global(BuildOldSnapShot(std::vector<uint8_t>(8, 1), tiny).Bytes()), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::Size measured;
        EXPECT_EQ(store.GetExtent(store.DescriptionOf(c.format), c.medium, &measured), c.extent.has_value());
        if (c.extent) EXPECT_EQ(measured, *c.extent);
        plat::StgMedium owned = c.medium;
        plat::ReleaseStgMedium(&owned);
    }
}

// A block is 485 bytes longer than its data. It begins with its own total size and holds the data
// length at a fixed offset, so 16 bytes of data make a block of 501 that records both 501 and 16.
TEST(SnapShotBlockTest, BlocksCarryTheirDataWithSizeAndHeader) {
    for (const size_t length : {size_t{1}, size_t{16}, size_t{1000}}) {
        const std::vector<uint8_t> data(length, 0x5A);
        const plat::GlobalBlock block = BuildOldSnapShot(data, DefaultSnapShotHeader(nullptr));
        const std::vector<uint8_t> bytes = block.Bytes();
        // This must stop the test on failure, as the loads below read at fixed offsets in the
        // block.
        ASSERT_EQ(bytes.size(), length + 485);
        EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data()), length + 485);
        EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data() + kSnapShotDataLengthOffset), length);
        EXPECT_EQ(SplitSnapShotBlock(block.Get(), nullptr, false).Bytes(), data);
    }
    // Empty data gives no block at all, not one with a length of 0.
    EXPECT_FALSE(BuildOldSnapShot({}, DefaultSnapShotHeader(nullptr)));

    // A picture that cannot be measured gets an all-zero header; a measured one 1, 476, 32 and
    // its extent.
    const plat::GlobalBlock unmeasured = WrapPicture(std::vector<uint8_t>(10, 3), nullptr);
    SnapShotHeader header{};
    // Filling the header with 0xEE first makes sure that the zeros found below were copied from
    // the block and were not there already.
    header.fill(0xEE);
    ASSERT_TRUE(SplitSnapShotBlock(unmeasured.Get(), &header, false));
    EXPECT_EQ(header, SnapShotHeader{});
    const plat::GlobalBlock measured = WrapPicture(gfx::MakePictureBlock({640, 480}, Png(2, 2, 0)), nullptr);
    ASSERT_TRUE(SplitSnapShotBlock(measured.Get(), &header, false));
    EXPECT_EQ(plat::LoadLittle<uint16_t>(header.data()), 1);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(header.data() + 2), 476);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(header.data() + 4), 32);
    // The extent of the picture goes into the header unconverted, since both use the same unit;
    // 640 x 480 therefore stays 640 x 480.
    EXPECT_EQ(SnapShotFrame(header), (gfx::Rect{0, 0, 640, 480}));

    // Unwrapping gives the picture back with the frame, and the frame even without a picture.
    gfx::Rect frame;
    EXPECT_EQ(UnwrapPicture(measured.Get(), &frame).Bytes(), gfx::MakePictureBlock({640, 480}, Png(2, 2, 0)));
    EXPECT_EQ(frame, (gfx::Rect{0, 0, 640, 480}));
    SnapShotHeader placed = DefaultSnapShotHeader(nullptr);
    // The four fields are left, top, width and height, not left, top, right and bottom. The frame
    // expected below is therefore 10 + 300 = 310 on the right and 20 + 400 = 420 at the bottom.
    plat::StoreLittle<int32_t>(placed.data() + 64, 10);
    plat::StoreLittle<int32_t>(placed.data() + 68, 20);
    plat::StoreLittle<int32_t>(placed.data() + 72, 300);
    plat::StoreLittle<int32_t>(placed.data() + 76, 400);
    const plat::GlobalBlock noPicture = BuildOldSnapShot(std::vector<uint8_t>(50, 1), placed);
    // An empty result does not mean that the frame was left alone: it is filled from the header
    // before or apart from the search for a picture, so callers may use it either way.
    EXPECT_FALSE(UnwrapPicture(noPicture.Get(), &frame));
    EXPECT_EQ(frame, (gfx::Rect{10, 20, 310, 420}));
}

// The class id and one named stream are put into a storage, which is then turned into bytes and
// opened from them. Finding both again shows that the contents were carried over and not just an
// empty storage.
TEST(SnapShotBlockTest, AWrappedStorageOpensAgainForReading) {
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    constexpr plat::CLSID kClass{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    ASSERT_TRUE(plat::Succeeded(storage->SetClass(kClass)));
    {
        // The inner scope closes the stream before the storage is wrapped, since it was opened for
        // exclusive use.
        plat::ComPtr<plat::IStream> stream;
        ASSERT_TRUE(plat::Succeeded(storage->CreateStream(u"CONTENTS", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, stream.Out())));
        uint32_t written = 0;
        ASSERT_TRUE(plat::Succeeded(stream->Write("abc", 3, &written)));
    }
    const plat::GlobalBlock data = WrapStorage(storage.Get());
    ASSERT_TRUE(data);
    const plat::ComPtr<plat::IStorage> opened = OpenOldSnapShotStorage(data.Bytes());
    ASSERT_TRUE(opened);
    plat::StatStg stat;
    ASSERT_TRUE(plat::Succeeded(opened->Stat(&stat, plat::STATFLAG_NONAME)));
    EXPECT_EQ(stat.clsid, kClass);
    plat::ComPtr<plat::IStream> contents;
    EXPECT_TRUE(plat::Succeeded(opened->OpenStream(u"CONTENTS", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, contents.Out())));
    // Bytes that are not a storage and a null storage both give an empty result and no exception.
    EXPECT_FALSE(OpenOldSnapShotStorage(std::vector<uint8_t>(100, 0)));
    EXPECT_FALSE(WrapStorage(nullptr));
}

// For sizes 64 and 108 the helper fills in valid fields for a 24-bit image, so the header size
// alone is the ground for refusal. The colour functions answer 0 for such headers, which keeps
// them from adding a table.
TEST(PictureConversionsTest, DibHeadersOutsideTheTwoSizesConvertToNothing) {
    for (const uint32_t size : {0u, 16u, 64u, 108u}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> dib = Dib(size, 24, 2);
        EXPECT_FALSE(ReadDib(dib).has_value());
        EXPECT_FALSE(DibToSnapShot32(dib));
        EXPECT_FALSE(DibToMetafilePict(dib));
        EXPECT_EQ(DibColorCount(dib), 0u);
        EXPECT_EQ(DibColorTableSize(dib), 0u);
    }
}

// The count is the number of colours the pixels index, while the table size is the bytes to skip
// before the pixels. They part for 24 bits with 3 colours used: no indexed colours, yet 3 * 4 = 12
// bytes of table. Entries take 4 bytes after the info header and 3 after the core header, so 256
// colours are 1024 or 768 bytes.
TEST(PictureConversionsTest, ColourTablesFollowTheHeader) {
    struct Case {
        uint32_t header;
        uint16_t bits;
        uint32_t used;
        uint32_t count;
        uint32_t table;
    };
    const Case cases[] = {
        {40, 1, 0, 2, 8},     {40, 4, 0, 16, 64},  {40, 8, 0, 256, 1024}, {40, 8, 10, 10, 40},
        {40, 24, 0, 0, 0},    {40, 24, 3, 0, 12},  {40, 32, 0, 0, 0},     {12, 1, 0, 2, 6},
        {12, 8, 0, 256, 768}, {12, 24, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.header) + "/" + std::to_string(c.bits));
        const std::vector<uint8_t> dib = Dib(c.header, c.bits, 1, c.used);
        EXPECT_EQ(DibColorCount(dib), c.count);
        EXPECT_EQ(DibColorTableSize(dib), c.table);
    }
}

TEST(PictureConversionsTest, PixelsSurviveTheConversionsAndKeepTheirOrientation) {
    // 1 bit, bottom-up: the first stored row is the lowest.
    const std::optional<gfx::ImagePixels> onebit = ReadDib(Dib(40, 1, 2));
    ASSERT_TRUE(onebit.has_value());
    EXPECT_EQ(onebit->rgb, (std::vector<uint32_t>{0, 0, 0, 0, 0xFFFFFF, 0, 0xFFFFFF, 0}));
    // A negative height means that the first stored row is the top one, so the same bytes now give
    // white at indexes 0 and 2.
    const std::optional<gfx::ImagePixels> topDown = ReadDib(Dib(40, 1, -2));
    ASSERT_TRUE(topDown.has_value());
    EXPECT_EQ(topDown->rgb, (std::vector<uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0}));

    // A bottom-up and a top-down DIB of one size give pictures of one extent.
    plat::GlobalBlock up = DibToMetafilePict(Dib(40, 24, 30));
    plat::GlobalBlock down = DibToMetafilePict(Dib(40, 24, -30));
    ASSERT_TRUE(up && down);
    // 30 pixels are 30 * 2540 / 96 = 793.75, cut to 793. The sign of the height must not reach the
    // extent, or the top-down picture would measure as negative.
    EXPECT_EQ(plat::gfx::ReadMetafilePictBlock(up.Get())->yExt, 793);
    EXPECT_EQ(plat::gfx::ReadMetafilePictBlock(down.Get())->yExt, 793);
    // Release gives up the wrapper's ownership first, so the block passed to FreeMetafilePictBlock
    // is not freed a second time by the wrapper's destructor.
    plat::gfx::FreeMetafilePictBlock(up.Release());
    plat::gfx::FreeMetafilePictBlock(down.Release());

    // A DIB through "VLSnapShot32" comes back with its pixels; through a metafile picture it is
    // drawn again at the picture's extent (4 x 2 pixels are 105 x 52 hundredths, which give 4 x 2
    // pixels again).
    const plat::GlobalBlock recorded = DibToSnapShot32(Dib(40, 1, -2));
    ASSERT_TRUE(recorded);
    const std::optional<gfx::ImagePixels> pixels = ReadDib(SnapShot32ToDib(recorded.Bytes()).Bytes());
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->rgb, topDown->rgb);
    plat::GlobalBlock metafile = SnapShot32ToMetafilePict(recorded.Bytes());
    ASSERT_TRUE(metafile);
    // The extent of 105 x 52 converts back to 3.97 x 1.97 pixels, which must be rounded and not
    // cut to give 4 x 2. Only the size is checked, as the picture is drawn anew.
    const std::optional<gfx::ImagePixels> drawn = ReadDib(MetafilePictToDib(metafile.Get()).Bytes());
    static_cast<void>(plat::gfx::FreeMetafilePictBlock(metafile.Release()));
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->width, 4);
    EXPECT_EQ(drawn->height, 2);
}

TEST(PictureConversionsTest, RecordedPicturesGiveMetafilesAndOlderPicturesAtTheirExtent) {
    // A picture whose extent cannot be read becomes a metafile picture of 1000 x 1000.
    struct Case {
        gfx::Size stored;
        gfx::Size metafile;
    };
    // One side that is not positive is enough to discard both: -5 x 30 becomes 1000 x 1000 and
    // does not keep its 30.
    for (const Case& c : {Case{{0, 0}, {1000, 1000}}, Case{{-5, 30}, {1000, 1000}}, Case{{2540, 1270}, {2540, 1270}}}) {
        plat::GlobalBlock picture = SnapShot32ToMetafilePict(Recorded(c.stored.width, c.stored.height));
        ASSERT_TRUE(picture);
        const std::optional<plat::gfx::MetafilePict> fields = plat::gfx::ReadMetafilePictBlock(picture.Get());
        EXPECT_EQ(fields->mappingMode, plat::gfx::kMappingAnisotropic);
        EXPECT_EQ((gfx::Size{fields->xExt, fields->yExt}), c.metafile);
        plat::gfx::FreeMetafilePictBlock(picture.Release());
    }
    // Bytes that hold no picture give nothing, unlike a real picture with an unusable extent,
    // which gets the default size.
    EXPECT_FALSE(SnapShot32ToMetafilePict(std::vector<uint8_t>(20, 0)));

    // The older form keeps 1/40 mm; a target of 100 or less either way is not taken.
    const plat::GlobalBlock old = SnapShot32ToOldPicture(Recorded(1000, 500));
    EXPECT_EQ(OldPictureExtent(old.Bytes()), (gfx::Size{400, 200}));
    struct Target {
        std::optional<gfx::Rect> rect;
        gfx::Size extent;
    };
    // A target is in 1/40 mm as well, so 800 x 160 gives 2000 x 400. With no target, or with one
    // side at 100, the stored 400 x 200 is used and gives 1000 x 500 again.
    const Target targets[] = {
        {std::nullopt, {1000, 500}},
        {gfx::Rect{0, 0, 100, 800}, {1000, 500}},
        {gfx::Rect{0, 0, 800, 100}, {1000, 500}},
        {gfx::Rect{0, 0, 800, 160}, {2000, 400}},
    };
    for (const Target& t : targets) {
        const plat::GlobalBlock recorded = OldPictureToSnapShot32(old.Bytes(), t.rect ? &*t.rect : nullptr);
        EXPECT_EQ(SnapShot32Extent(recorded.Bytes()), t.extent);
    }
}

}  // namespace
}  // namespace vlk
