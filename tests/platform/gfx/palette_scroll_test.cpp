#include <gtest/gtest.h>

#include "platform/gfx/device.h"
#include "platform/gfx/devices.h"

namespace plat::gfx {
namespace {

TEST(PaletteTest, NearestColoursFollowTheSelectedPaletteOnPaletteDevicesOnly) {
    const Palette palette = Palette::Standard();
    EXPECT_EQ(palette.entries.size(), 256u);
    EXPECT_EQ(palette.entries[0], kBlack);
    EXPECT_EQ(palette.entries[255], kWhite);
    EXPECT_EQ(palette.Nearest(MakeColour(0x25, 0x23, 0x56)), MakeColour(0x24, 0x24, 0x55));

    auto eight = CreateBitmapDevice(Rect{0, 0, 4, 4}, 8, kWhite);
    auto full = CreateBitmapDevice(Rect{0, 0, 4, 4}, 24, kWhite);
    ASSERT_TRUE(eight && full);
    const Colour grey = MakeColour(0x80, 0x80, 0x80);
    // Without a palette a palette-relative colour is its plain colour.
    EXPECT_EQ(full->GetNearestColor(PaletteRelative(grey)), grey);
    EXPECT_EQ(eight->RealizePalette(), 0);
    EXPECT_EQ(eight->SelectPalette(&palette), nullptr);
    EXPECT_EQ(eight->SelectedPalette(), &palette);
    EXPECT_EQ(eight->RealizePalette(), 256);
    EXPECT_EQ(eight->GetNearestColor(PaletteRelative(grey)), palette.Nearest(grey));
    EXPECT_NE(eight->GetNearestColor(PaletteRelative(grey)), grey);
    EXPECT_EQ(full->SelectPalette(&palette), nullptr);
    EXPECT_EQ(full->GetNearestColor(PaletteRelative(grey)), grey);  // a full-colour device shows it
    EXPECT_EQ(full->GetNearestColor(grey | 0x7F000000), grey);       // the flag bits never reach pixels

    // Drawing with a palette-relative colour draws the colour the device answers for it.
    ASSERT_TRUE(eight->FillRect(Rect{0, 0, 4, 4}, PaletteRelative(grey)));
    EXPECT_EQ(eight->Pixels()->ColourAt(Point{1, 1}), eight->GetNearestColor(PaletteRelative(grey)));
    EXPECT_EQ(eight->SelectPalette(nullptr), &palette);
}

// A 10 x 10 bitmap whose pixel (x, y) holds colour x + 16 y.
std::unique_ptr<Device> Numbered() {
    auto device = CreateBitmapDevice(Rect{0, 0, 10, 10}, 24, kWhite);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) EXPECT_TRUE(device->FillRect(Rect{x, y, x + 1, y + 1}, Colour(x + 16 * y)));
    return device;
}

TEST(ScrollDCTest, MovesPixelsWithinTheClipAndReportsWhatWasLeftBehind) {
    const struct {
        int32_t dx, dy;
        Rect scroll, clip, uncovered;
    } cases[] = {
        {0, 3, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 3}},     // down
        {-4, 0, {0, 0, 10, 10}, {0, 0, 10, 10}, {6, 0, 10, 10}},   // left
        {2, 2, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}},    // diagonal: an L-shape's bounds
        {0, 2, {2, 2, 6, 6}, {0, 0, 10, 10}, {2, 2, 6, 4}},        // into the space below scroll
        {0, 3, {0, 0, 10, 10}, {0, 5, 10, 10}, {0, 5, 10, 8}},     // only the clip moves
        {0, 20, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}},   // beyond the clip: all left behind
    };
    for (const auto& c : cases) {
        auto device = Numbered();
        Rect uncovered{1, 1, 1, 1};
        ASSERT_TRUE(device->ScrollDC(c.dx, c.dy, c.scroll, c.clip, &uncovered));
        EXPECT_EQ(uncovered, c.uncovered) << c.dx << "," << c.dy;
        const Rect area = c.scroll.Intersect(c.clip);
        const Rect moved = area.Moved(c.dx, c.dy).Intersect(c.clip);
        for (int32_t y = 0; y < 10; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                const bool inMoved = x >= moved.left && x < moved.right && y >= moved.top && y < moved.bottom;
                const Colour wanted = inMoved ? Colour((x - c.dx) + 16 * (y - c.dy)) : Colour(x + 16 * y);
                ASSERT_EQ(device->Pixels()->ColourAt(Point{x, y}), wanted)
                    << x << "," << y << " case " << c.dx << "," << c.dy;
            }
        }
    }
    auto picture = PictureDevice::Create(Rect{0, 0, 10, 10}, 1);
    Rect uncovered;
    EXPECT_FALSE(picture->ScrollDC(0, 1, Rect{0, 0, 10, 10}, Rect{0, 0, 10, 10}, &uncovered));
}

}  // namespace
}  // namespace plat::gfx
