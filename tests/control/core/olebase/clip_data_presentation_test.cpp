// The incoming data object's picture: the format it is asked for, and the fetch with its extent,
// its recorded form, its palette and a bitmap taken as a DIB.
#include <gtest/gtest.h>

#include <vector>

#include "control/core/olebase/clip_data_object.h"
#include "control/core/olebase/gdi_picture_conversions.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_store.h"
#include "platform/objects/picture_media.h"
#include "platform/transfer/ole_data_source.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// Eight equal pixels, four wide and two high; the tests below derive the expected extent and
// pixels from this.
const std::vector<uint8_t> kDib = plat::objects::MakeDib(gfx::ImagePixels{4, 2, std::vector<uint32_t>(8, 0x00FF00)});

// A data source offering the given pictures (DIB, bitmap, palette) and, with an aspect, an
// object descriptor of that draw aspect.
plat::ComPtr<plat::COleDataSource> Offer(bool dib, bool bitmap, bool palette, uint32_t descriptorAspect = 0) {
    // Attach takes over the reference that the new object starts with, so no extra one is left
    // behind.
    plat::ComPtr<plat::COleDataSource> source = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    const CSnapShotStore store;
    // Needed only to ask for the descriptor's clipboard format; no data is attached to it.
    const CClipDataObject formats;
    if (descriptorAspect != 0) {
        plat::StgMedium medium{plat::TYMED_HGLOBAL};
        // Release hands the block over to the medium. Nothing here frees it after CacheData, and
        // the same holds for the pictures below.
        medium.hGlobal = MakeObjectDescriptor({}, descriptorAspect, 100, 100, 0, 0, 0, u"Picture", std::nullopt).Release();
        source->CacheData(formats.ObjectDescriptorFormat(), &medium);
    }
    if (dib) {
        plat::StgMedium medium{plat::TYMED_HGLOBAL};
        medium.hGlobal = plat::GlobalBlock::CopyOf(kDib).Release();
        // Uses the store's own description, so that the data is offered in the same form in which
        // the tests later ask for it.
        const plat::FormatEtc description = store.DescriptionOf(plat::CF_DIB);
        source->CacheData(plat::CF_DIB, &medium, &description);
    }
    if (bitmap) {
        plat::StgMedium medium{plat::TYMED_GDI};
        medium.gdiObject = DibToBitmap(kDib);
        const plat::FormatEtc description = store.DescriptionOf(plat::CF_BITMAP);
        source->CacheData(plat::CF_BITMAP, &medium, &description);
    }
    if (palette) {
        plat::StgMedium medium{plat::TYMED_GDI};
        // The argument 1 gives a palette of two entries, which the palette test counts.
        medium.gdiObject = CreateDefaultPalette(1);
        const plat::FormatEtc description{plat::CF_PALETTE, plat::DVASPECT_CONTENT, -1, plat::TYMED_GDI};
        source->CacheData(plat::CF_PALETTE, &medium, &description);
    }
    return source;
}

TEST(ClipDataPresentationTest, TheFormatIsTheIconsOrTheFirstPictureOffered) {
    struct Case {
        const char* what;
        plat::ComPtr<plat::COleDataSource> source;
        bool found;
        plat::FormatEtc format;
    };
    // A DIB is preferred to a bitmap when both are offered. An icon aspect in the descriptor
    // decides before the pictures do: a metafile is named although only a DIB is on offer. A
    // palette alone does not count as a picture.
    const Case cases[] = {
        {"a DIB", Offer(true, true, false), true, {plat::CF_DIB, plat::DVASPECT_CONTENT, -1, plat::TYMED_HGLOBAL}},
        {"a bitmap only", Offer(false, true, false), true, {plat::CF_BITMAP, plat::DVASPECT_CONTENT, -1, plat::TYMED_GDI}},
        {"shown as an icon", Offer(true, false, false, plat::DVASPECT_ICON), true,
         {plat::CF_METAFILEPICT, plat::DVASPECT_ICON, -1, plat::TYMED_MFPICT}},
        {"no picture", Offer(false, false, true), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CClipDataObject data;
        data.Attach(c.source.Get());
        plat::FormatEtc format;
        ASSERT_EQ(data.GetPresentationFormat(&format), c.found);
        // Without a format there is nothing further to compare.
        if (!c.found) continue;
        EXPECT_EQ(format.format, c.format.format);
        EXPECT_EQ(format.aspect, c.format.aspect);
        EXPECT_EQ(format.tymed, c.format.tymed);
    }
}

TEST(ClipDataPresentationTest, APictureComesWithItsExtentRecordedFormAndPalette) {
    const plat::ComPtr<plat::COleDataSource> source = Offer(true, false, true);
    CClipDataObject data;
    data.Attach(source.Get());
    const CSnapShotStore store;
    plat::StgMedium medium;
    plat::StgMedium recorded;
    plat::FormatEtc recordedFormat;
    gfx::Size size;
    gfx::GdiPictureHandle palette = 0;
    // One call fills all the outputs: the picture itself, its extent, the palette, and a second
    // medium with the recorded form.
    ASSERT_TRUE(data.GetPresentation(store.DescriptionOf(plat::CF_DIB), &medium, &size, &palette, &recordedFormat, &recorded));
    EXPECT_EQ(plat::GlobalBytes(medium.hGlobal), kDib);
    // The extent is in HIMETRIC units, converted from the 4 by 2 pixels of the DIB.
    EXPECT_EQ(size, (gfx::Size{PixelsToHimetric(4), PixelsToHimetric(2)}));
    EXPECT_EQ(recordedFormat.format, store.SnapShot32Format());
    // The recorded form carries the extent within its own bytes, and it must agree with the one
    // handed out.
    EXPECT_EQ(SnapShot32Extent(plat::GlobalBytes(recorded.hGlobal)), size);
    ASSERT_NE(gfx::GetPalette(palette), nullptr);
    EXPECT_EQ(gfx::GetPalette(palette)->size(), 2u);
    // The caller owns both media and the palette. Deleting the palette must succeed, which shows
    // that the handle was still alive.
    for (plat::StgMedium* held : {&medium, &recorded}) plat::ReleaseStgMedium(held);
    EXPECT_TRUE(gfx::DeleteGdiPicture(palette));

    // A format not offered: nothing is handed out, the palette got on the way included.
    const size_t objects = gfx::LiveGdiPictureCount();
    EXPECT_FALSE(data.GetPresentation(store.DescriptionOf(plat::CF_METAFILEPICT), &medium, &size, &palette, &recordedFormat,
                                      &recorded));
    EXPECT_EQ(medium.tymed, plat::TYMED_NULL);
    EXPECT_EQ(recorded.tymed, plat::TYMED_NULL);
    // The variable still held the deleted handle before the call, so zero shows that the failure
    // cleared it.
    EXPECT_EQ(palette, 0u);
    EXPECT_EQ(gfx::LiveGdiPictureCount(), objects);
}

TEST(ClipDataPresentationTest, ABitmapAskedForAsADibComesAsOne) {
    const CSnapShotStore store;
    // In the first round the source also has a DIB; in the second there is only the bitmap, which
    // has to be converted.
    for (const bool dibOffered : {true, false}) {
        SCOPED_TRACE(dibOffered);
        const plat::ComPtr<plat::COleDataSource> source = Offer(dibOffered, true, false);
        CClipDataObject data;
        data.Attach(source.Get());
        // Both input and output: it asks for a bitmap, and the call rewrites it to describe the
        // DIB that was delivered.
        plat::FormatEtc format = store.DescriptionOf(plat::CF_BITMAP);
        plat::StgMedium medium;
        // Extent, palette and recorded form are optional, and null leaves them out.
        ASSERT_TRUE(data.GetPresentationAsDib(&format, &medium, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(format.format, plat::CF_DIB);
        EXPECT_EQ(format.tymed, plat::TYMED_HGLOBAL);
        // Compares pixels and not bytes, so the check does not depend on how a converted DIB lays
        // out its header.
        const auto pixels = ReadDib(plat::GlobalBytes(medium.hGlobal));
        ASSERT_TRUE(pixels.has_value());
        EXPECT_EQ(pixels->rgb, std::vector<uint32_t>(8, 0x00FF00));
        plat::ReleaseStgMedium(&medium);
    }
}

}  // namespace
}  // namespace vlk
