/*
 * Checks a bitmap that is created in one colour, drawn into through its own device context and
 * copied to a window. Create has to succeed before the context or a copy can be used; Create and
 * Blit report 1 for success and 0 for failure. The tests look at pixels on both sides of the
 * copied area's edges.
 */
#include "control/view/paint/sheet_bitmap.h"

#include <gtest/gtest.h>

#include "control/view/canvas/rir_canvas.h"
#include "platform/gfx/devices.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

TEST(SheetBitmapTest, MadeInItsColourAndCopiedWhole) {
    auto window = gfx::CreateBitmapDevice({0, 0, 40, 30}, 24, gfx::kWhite);
    ASSERT_NE(window, nullptr);
    CSheetBitmap picture(7, 10, 5);
    ASSERT_EQ(picture.Create(window.get(), 0x00FF00), 1);
    EXPECT_EQ(picture.GetKey(), 7);
    EXPECT_EQ(picture.GetRect(), (gfx::Rect{0, 0, 10, 5}));
    // Drawing goes into the picture's own pixels.
    const DeviceContext dc = picture.GetDC();
    ASSERT_NE(dc.device, nullptr);
    ASSERT_TRUE(dc.device->FillRect({0, 0, 1, 1}, 0x0000FF));
    // The 10 by 5 picture put at 20, 10 covers columns 20 to 29 and rows 10 to 14. The points read
    // below are its first and last pixel and a neighbour just outside on either side.
    ASSERT_EQ(picture.Blit(*window, 20, 10, nullptr, {}, {}), 1);
    window->Pixels()->Flush();
    const auto at = [&](int32_t x, int32_t y) { return window->Pixels()->ColourAt({x, y}); };
    EXPECT_EQ(at(20, 10), 0x0000FFu);
    EXPECT_EQ(at(29, 14), 0x00FF00u);
    EXPECT_EQ(at(30, 14), gfx::kWhite);
    EXPECT_EQ(at(19, 10), gfx::kWhite);
}

TEST(SheetBitmapTest, RefusesSizesThatCannotBeBacked) {
    // A zero width, a negative height, and 2^20 by 2^20, whose 2^40 pixels overflow a 32-bit
    // count.
    for (const gfx::Size size : {gfx::Size{0, 5}, gfx::Size{5, -1}, gfx::Size{1 << 20, 1 << 20}}) {
        CSheetBitmap picture(0, size.width, size.height);
        EXPECT_EQ(picture.Create(nullptr, gfx::kWhite), 0) << size.width << "x" << size.height;
        EXPECT_EQ(picture.GetDC().device, nullptr);
        auto window = gfx::CreateBitmapDevice({0, 0, 4, 4}, 24, gfx::kWhite);
        EXPECT_EQ(picture.Blit(*window, 0, 0, nullptr, {}, {}), 0);
    }
}

TEST(SheetBitmapTest, ClippedCopyRestoresTheCanvas) {
    auto window = gfx::CreateBitmapDevice({0, 0, 40, 30}, 24, gfx::kWhite);
    CRirCanvas canvas;
    const gfx::Size size{40, 30};
    ASSERT_TRUE(canvas.Open(&size, nullptr));
    ASSERT_TRUE(canvas.AttachDC({window.get(), {window->Pixels(), {0, 0}, window->Pixels()->Bounds()}}));
    ASSERT_TRUE(canvas.SetOrigin(3, 4, true));
    const gfx::Rect clipBefore = window->ClipRect();
    CSheetBitmap picture(0, 10, 10);
    ASSERT_EQ(picture.Create(window.get(), 0x0000FF), 1);
    // The clip is smaller than the 10 by 10 picture: pixel 4, 4 lies inside it, while 6, 6 is
    // within the picture but must stay white.
    ASSERT_EQ(picture.Blit(*window, 0, 0, &canvas, {0, 0}, {0, 0, 5, 5}), 1);
    window->Pixels()->Flush();
    EXPECT_EQ(window->Pixels()->ColourAt({4, 4}), 0x0000FFu);
    EXPECT_EQ(window->Pixels()->ColourAt({6, 6}), gfx::kWhite);
    gfx::Point origin;
    ASSERT_TRUE(canvas.GetOrigin(origin));
    EXPECT_EQ(origin, (gfx::Point{3, 4}));
    EXPECT_EQ(window->ClipRect(), clipBefore);
}

}  // namespace
}  // namespace vlk
