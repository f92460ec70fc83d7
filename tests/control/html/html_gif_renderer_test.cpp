/*
 * Checks how a stored picture's header turns into a size and how the picture becomes GIF bytes.
 * Header rectangles go first through the himetric and pixel conversions alone, then with real
 * pictures through the renderer, whose output is decoded again to compare size and colours. The
 * last test feeds it input that must yield no GIF.
 */
#include "control/html/html_gif_renderer.h"

#include <gtest/gtest.h>

#include "platform/gfx/picture_block.h"
#include "platform/modules/html/gif_library.h"
#include "tests/support/gif_pixels.h"

namespace vlk {
namespace {

using plat::gfx::Size;

// The rectangle starts at 10, 20 rather than at zero, so a size read from right or bottom alone
// comes out wrong.
HtmlPictureHeader Header(int32_t width, int32_t height, int32_t unitKind, int32_t num = 1, int32_t den = 1) {
    HtmlPictureHeader header;
    header.left = 10;
    header.top = 20;
    header.right = 10 + width;
    header.bottom = 20 + height;
    header.unitKind = unitKind;
    header.xNumerator = header.yNumerator = num;
    header.xDenominator = header.yDenominator = den;
    return header;
}

TEST(HtmlPictureSize, UnitKindsConvertToHundredthsOfAMillimetre) {
    // Kind 4 counts as 100 per unit, so 2000 gives 200000 and a 1/2 scale halves it; kind 3 counts
    // as 1000. A zero denominator or a result past 32 bits (2000000 × 100 × 1000) gives no size.
    const struct {
        HtmlPictureHeader header;
        std::optional<Size> himetric;
    } cases[] = {
        {Header(2000, 1000, 4), Size{200000, 100000}},
        {Header(2000, 1000, 4, 3, 3), Size{200000, 100000}},  // equal scale pairs
        {Header(2000, 1000, 4, 1, 2), Size{100000, 50000}},
        {Header(100, 10, 2), Size{25400, 2540}},  // inches × 2540 ÷ 10
        {Header(7, 3, 3), Size{7000, 3000}},
        {Header(100, 10, 1), std::nullopt},  // not a converting kind
        {Header(100, 10, 4, 1, 0), std::nullopt},
        {Header(2000000, 1, 4, 1000, 1), std::nullopt},  // beyond 32 bits
    };
    for (const auto& c : cases) EXPECT_EQ(PictureExtentInHimetric(c.header), c.himetric) << c.header.unitKind;
}

TEST(HtmlPictureSize, PixelsAreScreenPixelsWithinBounds) {
    // Rounded to nearest: 100000 × 96 ÷ 2540 is 3779.5, hence 3780.
    EXPECT_EQ(PicturePixelSize(Header(2000, 1000, 4)), (Size{7559, 3780}));
    EXPECT_EQ(PicturePixelSize(Header(10, 1, 2)), (Size{96, 10}));  // an inch is 96 pixels
    EXPECT_EQ(PicturePixelSize(Header(50, 20, 0)), (Size{50, 20}));  // taken as pixels
    EXPECT_EQ(PicturePixelSize(Header(0, 20, 0)), std::nullopt);
    EXPECT_EQ(PicturePixelSize(Header(plat::kMaxGifSide + 1, 20, 0)), std::nullopt);
    EXPECT_EQ(PicturePixelSize(Header(-5, 20, 0)), std::nullopt);
}

std::shared_ptr<const plat::gfx::Picture> TwoColourPicture(int32_t width, int32_t height) {
    plat::gfx::ImagePixels pixels{width, height, {}};
    // Rows run top down, so the first pixel is red and the last blue.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) pixels.rgb.push_back(x < width / 2 ? 0xFF0000 : 0x0000FF);
    const std::vector<uint8_t> alpha(pixels.rgb.size(), 255);
    return plat::gfx::PictureOfPixels(pixels, alpha);
}

TEST(HtmlGifRenderer, RendersThePictureAtItsPixelSize) {
    const HtmlStoredPicture picture{Header(8, 4, 0), TwoColourPicture(8, 4)};
    ASSERT_TRUE(picture.picture);
    std::vector<uint8_t> gif;
    const size_t size = CHtmlGifRenderer::RenderPictureToGif(picture, gif);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(size, gif.size());
    const auto pixels = test_support::DecodeGif(gif);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 8);
    EXPECT_EQ(pixels->height, 4);
    EXPECT_EQ(pixels->rgb.front(), 0xFF0000u);
    EXPECT_EQ(pixels->rgb.back(), 0x0000FFu);
}

TEST(HtmlGifRenderer, ManyColoursMapOntoACube) {
    plat::gfx::ImagePixels pixels{32, 32, {}};
    // The odd factor keeps all 1024 values distinct within 24 bits, far more than the 256 colours
    // of a GIF palette.
    for (uint32_t i = 0; i < 32 * 32; ++i) pixels.rgb.push_back(i * 16411u & 0xFFFFFF);
    const std::vector<uint8_t> alpha(pixels.rgb.size(), 255);
    const HtmlStoredPicture picture{Header(32, 32, 0), plat::gfx::PictureOfPixels(pixels, alpha)};
    std::vector<uint8_t> gif;
    ASSERT_GT(CHtmlGifRenderer::RenderPictureToGif(picture, gif), 0u);
    const auto decoded = test_support::DecodeGif(gif);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rgb.size(), 32u * 32u);
    // Multiples of 51 give six levels per channel, 216 colours in all, which fit one palette.
    for (const uint32_t rgb : decoded->rgb)
        for (const int shift : {0, 8, 16}) EXPECT_EQ((rgb >> shift & 0xFF) % 51, 0u);
}

TEST(HtmlGifRenderer, FailsWithoutAPictureOrAUsableSize) {
    // Starts filled, to show that a failure also empties the output.
    std::vector<uint8_t> gif{1, 2, 3};
    EXPECT_EQ(CHtmlGifRenderer::RenderPictureToGif({Header(8, 4, 0), nullptr}, gif), 0u);
    EXPECT_TRUE(gif.empty());
    EXPECT_EQ(CHtmlGifRenderer::RenderPictureToGif({Header(0, 4, 0), TwoColourPicture(8, 4)}, gif), 0u);
    // Kind 4 makes this 377953 pixels wide, beyond a GIF's 16-bit side.
    EXPECT_EQ(CHtmlGifRenderer::RenderPictureToGif({Header(100000, 1, 4), TwoColourPicture(8, 4)}, gif), 0u);
}

}  // namespace
}  // namespace vlk
