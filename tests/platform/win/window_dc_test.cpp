/*
 * Draws through the device context of a window and reads the result back from the surface of its
 * top-level window. Coordinates given to the context are relative to the window's client area,
 * while the pixels checked are in top-window coordinates. The tests cover the limits on drawing:
 * ancestors, a selected clip region, redraw switched off and scrolling.
 */
#include "platform/win/window_dc.h"

#include "platform/gfx/devices.h"

#include "platform/win/windows.h"
#include "tests/platform/win/window_fixture.h"

namespace plat::win {
namespace {

class WindowDCTest : public WindowTest {};

// Red sits in the lowest byte and blue in the highest, so 0x00FF00 below is green.
constexpr gfx::Colour kRed = 0x0000FF;

gfx::Colour PixelAt(WindowHandle top, int32_t x, int32_t y) {
    return GetWindowSurface(top).surface->ColourAt(gfx::Point{x, y});
}

TEST_F(WindowDCTest, DrawingLandsAtTheChildOffsetClippedToTheChildAndItsAncestors) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 100, 80});
    const WindowHandle middle = MakeWindow(top, gfx::Rect{10, 10, 60, 60});
    // Sticks out of its parent on the right and bottom.
    const WindowHandle child = MakeWindow(middle, gfx::Rect{20, 20, 80, 80});
    auto dc = WindowDC::Get(child);
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->GetWindow(), child);
    // The clip box is the child's own 60 x 60 client. Its ancestors are not counted in it, yet
    // they cut what is really drawn to 30 x 30.
    EXPECT_EQ(dc->GetDevice().ClipRect(), (gfx::Rect{0, 0, 60, 60}));
    // Filled, then copied over from a green bitmap: each stays inside the same pixels.
    auto green = gfx::CreateBitmapDevice(gfx::Rect{0, 0, 200, 200}, 24, 0x00FF00);
    ASSERT_TRUE(green);
    // Red goes first, so the green copy has to change the inside pixels to pass, and the outside
    // ones must still be white after both.
    for (const gfx::Colour colour : {kRed, gfx::Colour{0x00FF00}}) {
        if (colour == kRed) {
            ASSERT_TRUE(dc->GetDevice().FillRect(gfx::Rect{-5, -5, 100, 100}, kRed));
        } else {
            ASSERT_TRUE(dc->GetDevice().BitBlt(gfx::Point{-5, -5}, gfx::Size{150, 150}, *green, gfx::Point{0, 0},
                                               0xCC0020));
        }
        // The child's client lies at (30, 30) of the top window; the middle one ends at (60, 60).
        const struct {
            int32_t x, y;
            gfx::Colour colour;
        } cases[] = {{30, 30, colour}, {59, 59, colour}, {29, 30, gfx::kWhite}, {30, 29, gfx::kWhite},
                     {60, 45, gfx::kWhite}, {45, 60, gfx::kWhite}, {90, 70, gfx::kWhite}};
        for (const auto& c : cases) EXPECT_EQ(PixelAt(top, c.x, c.y), c.colour) << c.x << "," << c.y;
    }
    EXPECT_EQ(WindowDC::Get(999), nullptr);
}

// The region is two separate squares, so a clip to its bounding box would wrongly colour (15, 15)
// between them.
TEST_F(WindowDCTest, ClipRegionLimitsFillsAndBlockTransfers) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 40, 40});
    auto dc = WindowDC::Get(top);
    ASSERT_TRUE(dc);
    gfx::Region region(gfx::Rect{0, 0, 10, 10});
    region.Unite(gfx::Rect{20, 20, 30, 30});
    dc->SelectClipRegion(&region);
    ASSERT_TRUE(dc->GetDevice().FillRect(gfx::Rect{0, 0, 40, 40}, kRed));
    auto source = gfx::CreateBitmapDevice(gfx::Rect{0, 0, 40, 40}, 24, 0x00FF00);
    ASSERT_TRUE(source);
    ASSERT_TRUE(dc->GetDevice().BitBlt(gfx::Point{5, 0}, gfx::Size{35, 40}, *source, gfx::Point{5, 0}, 0xCC0020));
    // The copy starts at x = 5, so (2, 2) keeps the red of the fill while (7, 7), in the same
    // square, turns green.
    const struct {
        int32_t x, y;
        gfx::Colour colour;
    } cases[] = {{2, 2, kRed}, {7, 7, 0x00FF00}, {25, 25, 0x00FF00}, {15, 15, gfx::kWhite}, {35, 5, gfx::kWhite}};
    for (const auto& c : cases) EXPECT_EQ(PixelAt(top, c.x, c.y), c.colour) << c.x << "," << c.y;

    // A null region lifts the limit, and the gap between the squares can be painted again.
    dc->SelectClipRegion(nullptr);
    ASSERT_TRUE(dc->GetDevice().FillRect(gfx::Rect{0, 0, 40, 40}, kRed));
    EXPECT_EQ(PixelAt(top, 15, 15), kRed);
}

// Drawing calls on such a context still report success, so callers need no special case; the
// pixels just do not change.
TEST_F(WindowDCTest, ContextsOfWindowsWithDrawingOffDrawNothing) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 40, 40});
    const WindowHandle child = MakeWindow(top, gfx::Rect{0, 0, 20, 20});
    // Called directly because the fixture's procedure logs messages without handing them on to the
    // default one.
    DefaultWindowProc(Message{child, WM_SETREDRAW, 0, 0});
    auto dc = WindowDC::Get(child);
    ASSERT_TRUE(dc);
    EXPECT_TRUE(dc->GetDevice().FillRect(gfx::Rect{0, 0, 20, 20}, kRed));
    auto red = gfx::CreateBitmapDevice(gfx::Rect{0, 0, 20, 20}, 24, kRed);
    ASSERT_TRUE(red);
    EXPECT_TRUE(dc->GetDevice().BitBlt(gfx::Point{0, 0}, gfx::Size{20, 20}, *red, gfx::Point{0, 0}, 0xCC0020));
    EXPECT_EQ(PixelAt(top, 5, 5), gfx::kWhite);
}

TEST_F(WindowDCTest, ScrollingMovesTheChildsPixelsOnly) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 60, 40});
    const WindowHandle child = MakeWindow(top, gfx::Rect{10, 10, 50, 30});
    auto dc = WindowDC::Get(child);
    ASSERT_TRUE(dc);
    ASSERT_TRUE(dc->GetDevice().FillRect(gfx::Rect{2, 2, 6, 6}, kRed));
    gfx::Rect uncovered;
    ASSERT_TRUE(dc->GetDevice().ScrollDC(30, 0, gfx::Rect{0, 0, 10, 20}, gfx::Rect{0, 0, 40, 20}, &uncovered));
    // Moving a strip 10 wide by 30 clears it completely, so the whole source strip is reported as
    // uncovered.
    EXPECT_EQ(uncovered, (gfx::Rect{0, 0, 10, 20}));
    EXPECT_EQ(PixelAt(top, 10 + 33, 10 + 3), kRed);    // moved with the child's offset
    EXPECT_EQ(PixelAt(top, 10 + 3, 10 + 3), kRed);     // what was left behind keeps its pixels
    // Scrolling past the child's right edge reaches nothing outside it.
    ASSERT_TRUE(dc->GetDevice().ScrollDC(38, 0, gfx::Rect{0, 0, 10, 20}, gfx::Rect{0, 0, 100, 20}, &uncovered));
    // The red at child x = 2 would land at 2 + 38 = 40, the first column past the child's 40
    // pixels, so white here proves the clipping.
    EXPECT_EQ(PixelAt(top, 10 + 40, 10 + 3), gfx::kWhite);
}

}  // namespace
}  // namespace plat::win
