/*
 * Checks the conversion of 8-bit bitmaps to GIF through the library's two named module entries,
 * along with the size arithmetic for bitmaps. Test bitmaps are built byte by byte in memory,
 * passed to the convert entry, and the resulting GIF is decoded again to compare its pixels. A
 * successful result owns a buffer that has to go back through the release entry, while a refused
 * one carries the failure status and no data.
 */
#include "platform/modules/html/gif_library.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/util/byte_order.h"
#include "tests/support/gif_pixels.h"

namespace plat {
namespace {

// An 8-bit bitmap of width × height whose pixel (x, y) (top-down) has palette index x + y.
std::vector<uint8_t> Bitmap(int32_t width, int32_t height, uint16_t bits = 8) {
    // The layout is a 40-byte header, 256 palette entries of 4 bytes, then the padded rows. The
    // bits argument changes the header field alone; storage stays at 8 bits a pixel, which lets a
    // test declare a depth that does not match.
    std::vector<uint8_t> bitmap(BitmapSize(8, width, height, 256), 0);
    StoreLittle<uint32_t>(bitmap.data(), 40);
    StoreLittle<int32_t>(bitmap.data() + 4, width);
    StoreLittle<int32_t>(bitmap.data() + 8, height);
    StoreLittle<uint16_t>(bitmap.data() + 12, 1);
    StoreLittle<uint16_t>(bitmap.data() + 14, bits);
    for (int i = 0; i < 256; ++i) {
        bitmap[40 + 4 * i] = static_cast<uint8_t>(i);          // blue
        bitmap[40 + 4 * i + 2] = static_cast<uint8_t>(255 - i);  // red
    }
    const size_t stride = BitmapRowStride(8, width);
    // Rows are stored bottom first, so y = 0 goes into the last one. With height 3 it lands in
    // stored row 2.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap[40 + 1024 + (height - 1 - y) * stride + x] = static_cast<uint8_t>(x + y);
    return bitmap;
}

class GifLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGifLibraryRegistered(TheModuleTable()));
        module_ = TheModuleTable().Load(kGifLibraryName);
        ASSERT_NE(module_, nullptr);
        convert_ = TheModuleTable().GetEntry(module_, "GFCConvertBmpToGif");
        release_ = TheModuleTable().GetEntry(module_, "GFCReleaseBmpToGif");
        ASSERT_TRUE(convert_ && release_);
    }
    void TearDown() override { static_cast<void>(TheModuleTable().Free(module_)); }

    ModuleWord Convert(const std::vector<uint8_t>& bitmap, ModuleWord mode, GifConversion& result) const {
        const ModuleWord arguments[] = {reinterpret_cast<ModuleWord>(bitmap.data()), mode,
                                        reinterpret_cast<ModuleWord>(&result)};
        return *convert_->Call(arguments);
    }
    // Besides returning 0, the release entry has to clear the data pointer, so that the result no
    // longer points at the freed buffer.
    void Release(GifConversion& result) const {
        const ModuleWord arguments[] = {reinterpret_cast<ModuleWord>(&result)};
        EXPECT_EQ(*release_->Call(arguments), 0);
        EXPECT_EQ(result.data, nullptr);
    }

    ModuleTable::Handle module_ = nullptr;
    const ModuleEntry* convert_ = nullptr;
    const ModuleEntry* release_ = nullptr;
};

TEST(BitmapSizes, StridePaletteAndTotal) {
    EXPECT_EQ(BitmapRowStride(8, 3), 4u);
    EXPECT_EQ(BitmapRowStride(24, 3), 12u);
    // 33 one-bit pixels need 5 bytes, which round up to the next multiple of 4.
    EXPECT_EQ(BitmapRowStride(1, 33), 8u);
    EXPECT_EQ(BitmapPaletteCount(8, 0), 256u);
    EXPECT_EQ(BitmapPaletteCount(8, 16), 16u);
    EXPECT_EQ(BitmapPaletteCount(24, 0), 0u);
    EXPECT_EQ(BitmapSize(8, 3, 2, 256), 40u + 1024u + 8u);
}

TEST_F(GifLibrary, ConvertsRowsAndPaletteTopDown) {
    const auto bitmap = Bitmap(5, 3);  // rows padded to 8 bytes
    GifConversion result;
    ASSERT_EQ(Convert(bitmap, 1, result), 0);
    ASSERT_EQ(result.status, 0);
    ASSERT_NE(result.data, nullptr);
    const auto pixels = test_support::DecodeGif({result.data, result.size});
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 5);
    EXPECT_EQ(pixels->height, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            const uint32_t i = static_cast<uint32_t>(x + y);
            // Palette entry i is red 255 - i and blue i: pixel (4, 2) has index 6 and decodes to
            // 0xF90006. A flipped picture or swapped channels would show here.
            EXPECT_EQ(pixels->rgb[y * 5 + x], (255 - i) << 16 | i) << x << "," << y;
        }
    Release(result);
}

TEST_F(GifLibrary, RefusesWhatIsNotAnEightBitBitmap) {
    // One reason for refusal in each row: a depth of 24, a mode other than 1, no width, and a
    // width one past the limit.
    const struct {
        std::vector<uint8_t> bitmap;
        ModuleWord mode;
    } cases[] = {
        {Bitmap(2, 2, 24), 1},
        {Bitmap(2, 2), 2},
        {Bitmap(0, 2), 1},
        {Bitmap(kMaxGifSide + 1, 1), 1},
    };
    for (const auto& c : cases) {
        GifConversion result;
        EXPECT_EQ(Convert(c.bitmap, c.mode, result), kGifConversionFailed);
        EXPECT_EQ(result.status, kGifConversionFailed);
        EXPECT_EQ(result.data, nullptr);
    }
    std::vector<uint8_t> header = Bitmap(2, 2);
    StoreLittle<uint32_t>(header.data(), 12);  // an old-style header
    GifConversion result;
    EXPECT_EQ(Convert(header, 1, result), kGifConversionFailed);
}

}  // namespace
}  // namespace plat
