/*
 * Checks the conversion between the two-operand pen codes and the three-operand raster codes, and
 * the function that applies a raster code to pattern, source and destination bits.
 */
#include "platform/gfx/raster_op.h"

#include <gtest/gtest.h>

namespace plat::gfx {
namespace {

TEST(RasterOpTest, BinaryCodesMapToTheirTernaryCodes) {
    struct Case {
        int32_t binary;
        uint8_t ternary;
    };
    const Case cases[] = {{1, kRopBlack}, {6, kRopInvertDest}, {7, 0x5A}, {9, 0xA0}, {13, kRopPatternCopy},
                          {15, 0xFA}, {16, kRopWhite}};
    for (const Case& c : cases) {
        EXPECT_EQ(RasterOpFromBinary(c.binary), c.ternary) << c.binary;
        EXPECT_EQ(BinaryFromRasterOp(c.ternary), c.binary) << c.binary;
    }
    // The source-based codes read back as the pen codes of the same combination.
    EXPECT_EQ(BinaryFromRasterOp(kRopXor), 7);
    EXPECT_EQ(BinaryFromRasterOp(kRopAnd), 9);
    EXPECT_EQ(BinaryFromRasterOp(kRopOr), 15);
    EXPECT_EQ(BinaryFromRasterOp(kRopCopy), 13);
    // 0 and 17 lie just outside the accepted pen codes 1 to 16.
    EXPECT_FALSE(RasterOpFromBinary(0).has_value());
    EXPECT_FALSE(RasterOpFromBinary(17).has_value());
}

TEST(RasterOpTest, CombinerComputesEachCodeBitByBit) {
    // Within a byte these three values run through all eight combinations of pattern, source and
    // destination bits, so one call tests a code's whole truth table. For example, s & d is 0x88
    // in each byte.
    const uint32_t p = 0xF0F0F0, s = 0xCCCCCC, d = 0xAAAAAA;
    EXPECT_EQ(CombineRasterOp(kRopXor, p, s, d), s ^ d);
    EXPECT_EQ(CombineRasterOp(kRopAnd, p, s, d), s & d);
    EXPECT_EQ(CombineRasterOp(kRopOr, p, s, d), s | d);
    EXPECT_EQ(CombineRasterOp(kRopCopy, p, s, d), s);
    EXPECT_EQ(CombineRasterOp(kRopPatternXor, p, s, d), p ^ d);
    EXPECT_EQ(CombineRasterOp(kRopInvertDest, p, s, d), ~d);
    EXPECT_EQ(CombineRasterOp(kRopWhite, p, s, d), 0xFFFFFFFFu);
    EXPECT_EQ(CombineRasterOp(kRopBlack, p, s, d), 0u);
    // The operation sits in bits 16 to 23 of a full code; 0xEE is already the short form, and a
    // value above 24 bits is refused.
    EXPECT_EQ(RasterOpFromCode(0x8800C6), kRopAnd);  // full code of the and-blit
    EXPECT_EQ(RasterOpFromCode(0xEE), kRopOr);
    EXPECT_FALSE(RasterOpFromCode(0x1000000).has_value());
}

}  // namespace
}  // namespace plat::gfx
