/*
 * Checks the helpers that compare drawn pictures, first on surfaces in memory and then on PNG
 * files written to a temporary folder. A comparison counts the pixels that are off by more than a
 * threshold, and the golden check turns the count into a yes or no with a reason. Sizes that
 * differ and a missing file give "not comparable".
 */
#include "tests/support/pixel_compare.h"

#include <gtest/gtest.h>

#include "platform/gfx/pixel_surface.h"
#include "tests/support/temp_folder.h"

namespace plat::gfx {
namespace {

TEST(PixelCompareTest, CountsPixelsOffByMoreThanTheThreshold) {
    auto a = PixelSurface::Create({10, 10}, MakeColour(100, 100, 100));
    auto b = PixelSurface::Create({10, 10}, MakeColour(100, 100, 100));
    ASSERT_TRUE(a && b);
    b->FillRect({0, 0, 1, 1}, MakeColour(116, 100, 100));  // off by 16: within
    b->FillRect({1, 0, 2, 1}, MakeColour(100, 83, 100));   // off by 17 in one channel
    b->FillRect({2, 0, 3, 1}, MakeColour(0, 0, 0));
    const test_support::PixelDifference d = test_support::ComparePixels(a->Cairo(), b->Cairo());
    ASSERT_TRUE(d.comparable);
    // Being 17 off in green alone counts a pixel and being 16 off in red does not, so the share is
    // 2 / 100 = 0.02.
    EXPECT_EQ(d.pixels, 100);
    EXPECT_EQ(d.offPixels, 2);
    EXPECT_DOUBLE_EQ(d.Share(), 0.02);

    // One row fewer is enough to refuse the comparison.
    auto small = PixelSurface::Create({10, 9}, kWhite);
    EXPECT_FALSE(test_support::ComparePixels(a->Cairo(), small->Cairo()).comparable);
}

TEST(PixelCompareTest, PngFilesCompareAndAMissingGoldenDoesNotMatch) {
    test_support::TempFolder folder("pixel-compare");
    auto picture = PixelSurface::Create({20, 20}, kWhite);
    ASSERT_TRUE(picture);
    picture->FillRect({0, 0, 20, 1}, kBlack);  // 20 of 400 pixels: 5 %
    const auto png = folder.Path() / "picture.png";
    ASSERT_EQ(cairo_surface_write_to_png(picture->Cairo(), png.c_str()), CAIRO_STATUS_SUCCESS);
    const test_support::PixelDifference same = test_support::ComparePngFiles(png, png);
    EXPECT_TRUE(same.comparable);
    EXPECT_EQ(same.offPixels, 0);
    EXPECT_TRUE(test_support::MatchesGolden(picture->Cairo(), png));

    auto white = PixelSurface::Create({20, 20}, kWhite);
    std::string why;
    EXPECT_FALSE(test_support::MatchesGolden(white->Cairo(), png, &why));
    EXPECT_EQ(why, "20 of 400 pixels off");
    EXPECT_FALSE(test_support::ComparePngFiles(png, folder.Path() / "missing.png").comparable);
}

}  // namespace
}  // namespace plat::gfx
