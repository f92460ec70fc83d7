#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/view/canvas/rir_canvas.h"
#include "control/window/ime/composition_display.h"
#include "platform/gfx/pixel_surface.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

// A raster canvas of the given pixels in hundredths of a millimetre, filled white; the pixels
// are null when it cannot be made.
struct WhiteCanvas {
    explicit WhiteCanvas(gfx::Size extent) {
        if (canvas.Open(&extent, nullptr) != 1 || canvas.SetMapping(kMappingHundredthMm) != 1) return;
        pixels = canvas.GetDevice()->Pixels();
        if (pixels != nullptr) pixels->FillRect(pixels->Bounds(), 0xFFFFFF);
    }
    CRirCanvas canvas;
    gfx::PixelSurface* pixels = nullptr;
};

// Pixels of a composition drawn on a raster canvas at 96 per inch: a navy target clause with
// white text, a converted clause underlined in black, plain input on white.
TEST(CompositionPictureTest, TheClausesAreDrawnInTheirStyles) {
    WhiteCanvas white(gfx::Size{240, 60});
    CRirCanvas& canvas = white.canvas;
    gfx::PixelSurface* pixels = white.pixels;
    ASSERT_NE(pixels, nullptr);

    plat::ime::AttributeStyles styles{};
    styles[1] = {0x800000, 0xFFFFFF, 0};
    styles[2] = {0xFFFFFF, 0, 1};
    // 24 points a character (635 units): cells of 24 pixels from (10, 10).
    const std::u16string text = u"変換中のかな";
    const std::vector<uint16_t> attrs{1, 1, 2, 2, 0, 0};
    const gfx::Point origin{265, 265};
    ASSERT_EQ(DrawCompositionPicture(canvas, {0, 0, 6350, 1588}, origin, 635, false, text, attrs, 6, styles), 1);
    pixels->Flush();

    const auto inkIn = [&](int32_t left, int32_t right, gfx::Colour background) {
        int32_t ink = 0;
        for (int32_t y = 12; y < 32; ++y) {
            for (int32_t x = left + 2; x < right - 2; ++x) ink += pixels->ColourAt({x, y}) != background ? 1 : 0;
        }
        return ink;
    };
    // The target clause: navy cells (corners) with white glyphs inside.
    EXPECT_EQ(pixels->ColourAt({11, 11}), 0x800000u);
    EXPECT_EQ(pixels->ColourAt({56, 32}), 0x800000u);
    EXPECT_GT(inkIn(10, 58, 0x800000), 40);
    // The converted clause: black glyphs and an underline along the bottom of its cells.
    EXPECT_GT(inkIn(58, 106, 0xFFFFFF), 40);
    int32_t underlined = 0;
    for (int32_t x = 60; x < 104; ++x) {
        underlined += pixels->ColourAt({x, 32}) != 0xFFFFFF || pixels->ColourAt({x, 33}) != 0xFFFFFF ? 1 : 0;
    }
    EXPECT_EQ(underlined, 44);
    // Plain input: glyphs, no underline, nothing past the end.
    EXPECT_GT(inkIn(106, 154, 0xFFFFFF), 40);
    for (int32_t x = 110; x < 150; ++x) EXPECT_EQ(pixels->ColourAt({x, 33}), 0xFFFFFFu) << x;
    EXPECT_EQ(inkIn(156, 230, 0xFFFFFF), 0);
}

// The same composition written vertically from the right edge: every character of the target
// clause is drawn in its own navy cell, one below the other, and the plain input's glyphs stay
// within their column.
TEST(CompositionPictureTest, VerticalGlyphsStandInTheirCells) {
    WhiteCanvas white(gfx::Size{60, 200});
    CRirCanvas& canvas = white.canvas;
    gfx::PixelSurface* pixels = white.pixels;
    ASSERT_NE(pixels, nullptr);

    plat::ime::AttributeStyles styles{};
    styles[1] = {0x800000, 0xFFFFFF, 0};
    // Cells of 24 pixels: the column spans x 26-50, the cells start at y 10.
    const std::u16string text = u"変換中のかな";
    const std::vector<uint16_t> attrs{1, 1, 1, 0, 0, 0};
    ASSERT_EQ(DrawCompositionPicture(canvas, {0, 0, 1588, 5292}, {1323, 265}, 635, true, text, attrs, 6, styles), 1);
    pixels->Flush();

    const auto inkIn = [&](int32_t left, int32_t right, int32_t top, int32_t bottom, gfx::Colour background) {
        int32_t ink = 0;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) ink += pixels->ColourAt({x, y}) != background ? 1 : 0;
        }
        return ink;
    };
    for (int32_t cell = 0; cell < 3; ++cell) {
        const int32_t top = 10 + cell * 24;
        EXPECT_EQ(pixels->ColourAt({27, top + 1}), 0x800000u) << cell;
        EXPECT_GT(inkIn(28, 48, top + 2, top + 22, 0x800000), 20) << cell;
    }
    for (int32_t cell = 3; cell < 6; ++cell) {
        const int32_t top = 10 + cell * 24;
        EXPECT_GT(inkIn(26, 50, top, top + 24, 0xFFFFFF), 20) << cell;
    }
    // Nothing beside the column.
    EXPECT_EQ(inkIn(0, 24, 0, 200, 0xFFFFFF), 0);
    EXPECT_EQ(inkIn(52, 60, 0, 200, 0xFFFFFF), 0);
}

}  // namespace
}  // namespace vlk
