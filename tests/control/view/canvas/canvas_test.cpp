/*
 * Drives the canvases through mapping, scaling, drawing modes, clipping, bitmaps and picture
 * recording, and inspects the devices behind them. A canvas draws on its own library device until
 * AttachDC adds a context; from then on a drawing call with false as its last argument goes to the
 * context, shifted by the viewport origin, and one with true goes to the library device. Modes,
 * pens, brushes and clips are saved as they are replaced and come back through the matching pop,
 * which fails when nothing is saved. Plain bitmap devices show resulting pixels, while trace
 * devices show the calls that arrived as text lines.
 */
#include "control/view/canvas/rir_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "control/view/canvas/bmp_canvas.h"
#include "control/view/canvas/ssf_canvas.h"
#include "platform/gfx/devices.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// Copies the visible words of each row into one vector, so that two states of a bitmap can be
// compared as a whole. Flush comes first so that the rows hold all drawing done so far.
std::vector<uint32_t> PixelWords(gfx::PixelSurface& pixels) {
    pixels.Flush();
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < pixels.Extent().height; ++y) {
        const uint32_t* row = pixels.Row(y);
        out.insert(out.end(), row, row + pixels.Extent().width);
    }
    return out;
}

TEST(CanvasTest, MappingKindsSetTheirDescriptors) {
    CRirCanvas canvas;
    const gfx::Size size{100, 100};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    // The kinds with an all-zero descriptor stand last on purpose: the conversion check after the
    // loop needs the canvas left in that state. Setting such a kind still succeeds; it is the
    // later conversion that fails.
    const struct {
        int32_t kind;
        gfx::MappingDescriptor expected;
    } cases[] = {
        {3, {100, 1, 100, 1, 4, 0, 0, 0}},
        {1, {1, 1, 1, 1, 1, 0, 0, 0}},
        {2, {}},
        {0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(canvas.SetMapping(c.kind)) << c.kind;
        gfx::MappingDescriptor read{};
        ASSERT_TRUE(canvas.GetMappingDescriptor(read));
        EXPECT_EQ(read, c.expected) << c.kind;
    }
    // The all-zero descriptor converts nothing.
    gfx::Point out;
    EXPECT_FALSE(canvas.LogicalToDevicePoint({10, 10}, out));
}

TEST(CanvasTest, A4AtFullScaleAndNinetySixDpiRoundsToPixels) {
    CRirCanvas canvas;
    const gfx::Size size{100, 100};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));
    // At 96 dpi, 21000 hundredths of a millimetre are 210 / 25.4 * 96 = 793.7, so 794 pixels.
    // Double scale gives 1587.4 and so 1587, not 2 * 794 = 1588: the scale must be applied before
    // rounding, not to the rounded size.
    const struct {
        int32_t scale;
        gfx::Size expected;
    } cases[] = {{1000, {794, 1123}}, {500, {397, 561}}, {2000, {1587, 2245}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(canvas.SetScale(c.scale, c.scale));
        // The origin stays out of sizes, however it moves.
        ASSERT_TRUE(canvas.SetOrigin(37, -12, false));
        gfx::Size device;
        ASSERT_TRUE(canvas.LogicalToDeviceSize({21000, 29700}, device)) << c.scale;
        EXPECT_EQ(device, c.expected) << c.scale;
        int32_t x = 0, y = 0;
        ASSERT_TRUE(canvas.GetScale(x, y));
        EXPECT_EQ(x, c.scale);
        EXPECT_EQ(y, c.scale);
    }
}

TEST(CanvasTest, ScalesBelowOneAndClosedCanvasesAreRefused) {
    CRirCanvas canvas;
    EXPECT_FALSE(canvas.SetScale(1000, 1000));  // no device yet
    const gfx::Size size{10, 10};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    EXPECT_FALSE(canvas.Open(&size, nullptr));  // one device at a time
    // Zero and negative scales are refused on either axis, even when the other axis is valid. The
    // return value alone reports this, as Result() stays 0.
    for (const auto& [x, y] : {std::pair{0, 1000}, std::pair{1000, 0}, std::pair{-5, 1000}}) {
        EXPECT_FALSE(canvas.SetScale(x, y)) << x << "," << y;
        EXPECT_EQ(canvas.Result(), 0);
    }
    int32_t x = 0, y = 0;
    ASSERT_TRUE(canvas.GetScale(x, y));
    EXPECT_EQ(x, 1000);  // unchanged by the refusals
    EXPECT_TRUE(canvas.Close());
    // Closing takes the device away, so conversions fail again just as SetScale did before Open.
    gfx::Size out;
    EXPECT_FALSE(canvas.LogicalToDeviceSize({1, 1}, out));
}

TEST(CanvasTest, MirroredMappingGivesANormalisedDeviceRect) {
    CRirCanvas canvas;
    const gfx::Size size{100, 100};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    ASSERT_TRUE(canvas.SetMappingDescriptor({-1, 1, -1, 1, 1, 0, 0, 0}));
    gfx::Point corner;
    ASSERT_TRUE(canvas.LogicalToDevicePoint({10, 20}, corner));
    ASSERT_EQ(corner, (gfx::Point{-10, -20}));  // the axes really are mirrored
    gfx::Rect device;
    // The corners map to (-10, -20) and (-30, -50), which puts left beyond right. The result must
    // be reordered so that left <= right and top <= bottom, and the way back must reorder again to
    // give the original rectangle.
    ASSERT_TRUE(canvas.LogicalToDeviceRect({10, 20, 30, 50}, device));
    EXPECT_EQ(device, (gfx::Rect{-30, -50, -10, -20}));
    gfx::Rect back;
    ASSERT_TRUE(canvas.DeviceToLogicalRect(device, back));
    EXPECT_EQ(back, (gfx::Rect{10, 20, 30, 50}));
}

TEST(CanvasTest, AndModeOnADeviceContextComesBackAsMaskPenAndReadsWhite) {
    CRirCanvas canvas;
    const gfx::Size size{20, 20};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    auto contextDevice = gfx::CreateBitmapDevice({0, 0, 20, 20}, 24, gfx::kWhite);
    ASSERT_TRUE(canvas.AttachDC(DeviceContext{contextDevice.get(), {}}));
    // These are the Win32 binary raster operation numbers, which the context reports in place of
    // the canvas's own codes.
    constexpr int32_t kMaskPen = 9, kCopyPen = 13, kXorPen = 7;

    ASSERT_TRUE(canvas.PushMode(CRirMode{gfx::kRopAnd, 0, 0, 0x123456}, false));
    EXPECT_EQ(contextDevice->BinaryRasterOp(), kMaskPen);
    EXPECT_FALSE(contextDevice->Mode().backgroundTransparent);
    EXPECT_EQ(contextDevice->Mode().background, 0x123456u);
    ASSERT_TRUE(canvas.PushMode(CRirMode{gfx::kRopXor, 1, 0, gfx::kWhite}, false));
    EXPECT_EQ(contextDevice->BinaryRasterOp(), kXorPen);
    ASSERT_NE(canvas.TopSavedMode(), nullptr);
    // The saved mode is read back from the context, where the AND pushed earlier now reads as
    // kRopWhite. The background survives the round trip unchanged.
    EXPECT_EQ(canvas.TopSavedMode()->rasterOp, gfx::kRopWhite);
    EXPECT_EQ(canvas.TopSavedMode()->background, 0x123456u);

    // Although the saved mode reads as white, the pop has to bring back mask pen. Restoring from
    // the translated rasterOp alone would not give that.
    ASSERT_TRUE(canvas.PopMode(false));
    EXPECT_EQ(contextDevice->BinaryRasterOp(), kMaskPen);
    EXPECT_EQ(contextDevice->Mode().background, 0x123456u);
    ASSERT_TRUE(canvas.PopMode(false));
    EXPECT_EQ(contextDevice->BinaryRasterOp(), kCopyPen);
    EXPECT_FALSE(canvas.PopMode(false));  // nothing left to pop
    // The library device was not touched.
    EXPECT_EQ(canvas.GetDevice()->Mode(), gfx::DrawMode{});
}

TEST(CanvasTest, OpenBitmapTakesOnlyItsDepths) {
    const struct {
        int32_t kind;
        bool opens;
    } cases[] = {{1, true}, {3, true}, {8, true}, {24, true}, {16, false}, {0, false}, {32, false}, {-1, false}};
    for (const auto& c : cases) {
        CBmpCanvas canvas;
        // Starts as a non-null dummy that is never dereferenced, so a refused open has to clear
        // the pointer itself for the null check to hold.
        gfx::PixelSurface* bitmap = reinterpret_cast<gfx::PixelSurface*>(1);
        EXPECT_EQ(canvas.OpenBitmap(bitmap, {0, 0, 8, 4}, c.kind), c.opens ? 1 : 0) << c.kind;
        EXPECT_EQ(bitmap != nullptr, c.opens) << c.kind;
        if (c.opens) EXPECT_EQ(bitmap->Extent(), (gfx::Size{8, 4}));
    }
    CBmpCanvas canvas;
    gfx::PixelSurface* bitmap = nullptr;
    ASSERT_TRUE(canvas.OpenBitmap(bitmap, {0, 0, 8, 4}, 24));
    // A canvas that already has a bitmap refuses another, and the refusal clears the caller's
    // pointer too. Code that still needs the first bitmap must keep its pointer elsewhere.
    EXPECT_FALSE(canvas.OpenBitmap(bitmap, {0, 0, 8, 4}, 24));
    EXPECT_EQ(bitmap, nullptr);
}

TEST(CanvasTest, ExclusiveOrRectangleDrawnTwiceLeavesTheBitmapByteIdentical) {
    CBmpCanvas canvas;
    gfx::PixelSurface* bitmap = nullptr;
    ASSERT_TRUE(canvas.OpenBitmap(bitmap, {0, 0, 40, 30}, 24));
    // Gives the bitmap two colours beneath the later rectangle, so the exclusive-or is tested over
    // more than plain white.
    ASSERT_TRUE(canvas.FillRectColour({4, 4, 30, 20}, 0x3080C0, 0, false, false));
    const std::vector<uint32_t> before = PixelWords(*bitmap);

    ASSERT_TRUE(canvas.PushMode(CRirMode{gfx::kRopXor, 1, 0, gfx::kWhite}, false));
    ASSERT_TRUE(canvas.SelectPen(CRirPen{0, 3, 0xFF0000, false}, false));
    ASSERT_TRUE(canvas.SelectBrush(CRirBrush{0x00FF33, false}, false));
    ASSERT_TRUE(canvas.DrawRectangle({2, 3, 35, 25}, false));
    // Without this check the test would also pass if neither rectangle drew anything. The second
    // drawing must touch exactly the same pixels as the first, border and fill alike, for the two
    // to cancel out.
    EXPECT_NE(PixelWords(*bitmap), before);
    ASSERT_TRUE(canvas.DrawRectangle({2, 3, 35, 25}, false));
    EXPECT_EQ(PixelWords(*bitmap), before);
    ASSERT_TRUE(canvas.PopBrush(false));
    ASSERT_TRUE(canvas.PopPen(false));
    ASSERT_TRUE(canvas.PopMode(false));
    EXPECT_EQ(canvas.GetDevice()->Mode().rop, gfx::kRopCopy);
}

TEST(CanvasTest, SelectionsOnTheLibraryPathDoNotPileUpObjects) {
    CRirCanvas canvas;
    const gfx::Size size{10, 10};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    // Far more selections than a device holds objects: each pop deletes what its select made.
    for (size_t i = 0; i < gfx::kMaxDeviceObjects + 10; ++i) {
        ASSERT_TRUE(canvas.SelectPen(CRirPen{}, true)) << i;
        ASSERT_TRUE(canvas.PopPen(true)) << i;
    }
    // The pops were matched one to one with the selections, so none is left over.
    EXPECT_FALSE(canvas.PopPen(true));
}

TEST(CanvasTest, ClipPushesArePoppedInReverse) {
    testing::TraceCanvas canvas({100, 80});
    ASSERT_TRUE(canvas.PushClip({10, 10, 50, 50}, gfx::ClipMode::kReplace, false, kClipLibrary));
    // Logical 30 gives a bottom edge of 31, one pixel further, while the left edge stays at 20.
    // Intersected with the earlier clip, top becomes 10 and right 50. This call saves the earlier
    // clip as well, hence the two pops.
    ASSERT_TRUE(canvas.SetClipRectLogical({20, 0, 70, 30}, gfx::ClipMode::kIntersect, true, kClipLibrary));
    EXPECT_EQ(canvas.GetDevice()->ClipRect(), (gfx::Rect{20, 10, 50, 31}));
    ASSERT_TRUE(canvas.PopClip(kClipLibrary));
    EXPECT_EQ(canvas.GetDevice()->ClipRect(), (gfx::Rect{10, 10, 50, 50}));
    ASSERT_TRUE(canvas.PopClip(kClipLibrary));
    EXPECT_EQ(canvas.GetDevice()->ClipRect(), (gfx::Rect{0, 0, 100, 80}));
    EXPECT_FALSE(canvas.PopClip(kClipLibrary));
}

TEST(CanvasTest, ContextClipIsSetAtTheViewportOriginAndRestored) {
    CRirCanvas canvas;
    const gfx::Size size{50, 50};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    gfx::TraceDevice context({200, 200});
    context.Coordinates().SetOrigin({100, 20});  // the viewport origin
    ASSERT_TRUE(canvas.AttachDC(DeviceContext{&context, {}}));
    ASSERT_TRUE(canvas.PushClip({0, 0, 30, 40}, gfx::ClipMode::kReplace, false, kClipBoth));
    // The context's clip is the rectangle moved by the viewport origin: 0 + 100, 0 + 20, 30 + 100,
    // 40 + 20. The library device takes the same rectangle unmoved.
    EXPECT_EQ(context.ClipRect(), (gfx::Rect{100, 20, 130, 60}));
    EXPECT_EQ(canvas.GetDevice()->ClipRect(), (gfx::Rect{0, 0, 30, 40}));
    gfx::Rect logical;
    ASSERT_TRUE(canvas.GetClipRectLogical(logical));
    // Read back in logical terms, the clip has lost the viewport origin again and is one unit
    // wider on all four sides.
    EXPECT_EQ(logical, (gfx::Rect{-1, -1, 31, 41}));
    ASSERT_TRUE(canvas.PopClip(kClipBoth));
    EXPECT_EQ(context.ClipRect(), (gfx::Rect{0, 0, 200, 200}));
    EXPECT_EQ(canvas.GetDevice()->ClipRect(), (gfx::Rect{0, 0, 50, 50}));
}

TEST(CanvasTest, PictureRecordingRefusesASecondDeviceAndPlaysBack) {
    CSsfCanvas recorder;
    // An empty frame is refused, and neither this refusal nor the next stops the same recorder
    // from opening properly afterwards.
    EXPECT_FALSE(recorder.OpenPicture({0, 0, 0, 0}, 0, 0, 0, 0));
    EXPECT_FALSE(recorder.OpenPicture({0, 0, 20, 10}, 1, 5, 0, 7));  // kind 1 needs both parameters
    ASSERT_TRUE(recorder.OpenPicture({0, 0, 20, 10}, 1, 5, 6, 7));
    gfx::Device* first = recorder.GetDevice();
    EXPECT_FALSE(recorder.OpenPicture({0, 0, 40, 40}, 0, 0, 0, 0));
    // The refused open must leave the running recording in place, since the fill below still has
    // to land in it.
    EXPECT_EQ(recorder.GetDevice(), first);
    ASSERT_TRUE(recorder.FillRectColour({0, 0, 20, 10}, 0xFF0000, 0, false, false));
    PictureRecord record;
    ASSERT_TRUE(recorder.ClosePicture(record));
    EXPECT_EQ(record.kind, 1);
    EXPECT_EQ(record.parameters, (std::array<int32_t, 3>{5, 6, 7}));
    ASSERT_TRUE(record.picture);
    // Closing hands the picture over in the record and leaves the recorder without a device.
    EXPECT_EQ(recorder.GetDevice(), nullptr);

    CBmpCanvas target;
    gfx::PixelSurface* bitmap = nullptr;
    ASSERT_TRUE(target.OpenBitmap(bitmap, {0, 0, 40, 20}, 24));
    ASSERT_TRUE(target.GetDevice()->DrawPicture({0, 0, 40, 20}, *record.picture));
    // The picture was recorded at 20 by 10 and is played into 40 by 20. Pixel (20, 10) lies just
    // outside the recorded size, so red there proves that playback stretched it to the target.
    EXPECT_EQ(bitmap->ColourAt({20, 10}), 0xFF0000u);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

namespace gfx = plat::gfx;

TEST(CanvasTest, CirclesAndExtendedPensOnTheLibraryPath) {
    testing::TraceCanvas canvas;
    ASSERT_TRUE(canvas.DrawCircle(50, 40, 10, false));
    // Centre (50, 40) and radius 10 give the box 40,30 to 60,50. Only the start of the traced line
    // is compared, so anything after the box may vary.
    EXPECT_EQ(canvas.Lines().back().rfind("ellipse 40,30,60,50", 0), 0u) << canvas.Lines().back();
    // A box beyond 32 bits is refused, not wrapped.
    EXPECT_FALSE(canvas.DrawCircle(INT32_MAX - 5, 0, 10, false));
    // Here the top edge would be INT32_MIN - 1; the call before fails at the other end, with a
    // right edge of INT32_MAX + 5.
    EXPECT_FALSE(canvas.DrawCircle(0, INT32_MIN, 1, false));

    ASSERT_TRUE(canvas.SelectExtPen(CRirExtPen(3, 0x0000FF, 32), false));
    EXPECT_EQ(canvas.GetDevice()->SelectedExtPen().kind, 3);
    ASSERT_TRUE(canvas.PopExtPen(false));
    // Popping brings back the pen kind from before the selection, 0.
    EXPECT_EQ(canvas.GetDevice()->SelectedExtPen().kind, 0);
    EXPECT_FALSE(canvas.PopExtPen(false));
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

namespace gfx = plat::gfx;

TEST(CanvasTest, AttachedContextDrawsAtTheViewportOriginUnlessForced) {
    testing::TraceCanvas canvas;
    gfx::TraceDevice context({300, 300});
    context.Coordinates().SetOrigin({100, 20});
    ASSERT_TRUE(canvas.AttachDC(DeviceContext{&context, {}}));
    // Looks for a line starting with the prefix anywhere in the trace, so selections and other
    // calls recorded around it do not matter.
    const auto has = [](const std::vector<std::string>& lines, const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };

    ASSERT_TRUE(canvas.SelectBrush(CRirBrush{0x00FF00, false}, false));
    ASSERT_TRUE(canvas.DrawRectangle({0, 0, 10, 10}, false));
    EXPECT_TRUE(has(context.Lines(), "rectangle 100,20,110,30")) << ::testing::PrintToString(context.Lines());
    ASSERT_TRUE(canvas.DrawRectangle({0, 0, 10, 10}, true));
    EXPECT_TRUE(has(canvas.Lines(), "rectangle 0,0,10,10")) << ::testing::PrintToString(canvas.Lines());

    const gfx::Rect rects[] = {{5, 5, 50, 50}, {400, 400, 500, 500}};
    const gfx::Rect clip{0, 0, 20, 20};
    gfx::ObjectHandle region = 0;
    // The clip cuts the first rectangle to 5,5,20,20 and removes the second completely. Painting
    // then adds the viewport origin (100, 20), which gives 105,25,120,40.
    ASSERT_TRUE(canvas.MakeRegionFromRects(rects, region, &clip, false));
    ASSERT_TRUE(canvas.PaintRegion(region, false));
    EXPECT_TRUE(has(context.Lines(), "region 105,25,120,40")) << ::testing::PrintToString(context.Lines());
    EXPECT_TRUE(canvas.DeleteObjectHandle(region, false));
    // The brush was selected into the context, so it is popped while the context is still
    // attached, and the context gets its white brush back.
    ASSERT_TRUE(canvas.PopBrush(false));
    EXPECT_EQ(context.SelectedBrush().colour, gfx::kWhite);

    ASSERT_TRUE(canvas.DetachDC());
    EXPECT_EQ(canvas.GetDC(), nullptr);
    // With the context gone, the same false argument now reaches the library device, and no
    // viewport origin is added.
    ASSERT_TRUE(canvas.DrawRectangle({1, 1, 2, 2}, false));
    EXPECT_TRUE(has(canvas.Lines(), "rectangle 1,1,2,2"));
}

}  // namespace
}  // namespace vlk
