/*
 * Checks the helpers that cut 16-, 32- and 64-bit values into two equal parts and join them again.
 * Tables of SplitCase rows go through ExpectSplitsAndJoins, which takes the two splitters and the
 * join as function pointers, so one routine serves the three widths. Further tests pick single
 * bytes, pass negative and oversized parts, and use the helpers at compile time.
 */
#include "platform/util/word_packing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace plat {
namespace {

// A whole with its two parts: a split gives the parts, a join of the parts gives the whole back.
template <class Whole, class Part>
struct SplitCase {
    Whole whole;
    // Low comes first, as in the join's parameters, so a row reads the other way round from its
    // literal: 0x12345678 has the parts 0x5678, 0x1234.
    Part low;
    Part high;
};

template <class Whole, class Part, size_t N>
void ExpectSplitsAndJoins(const SplitCase<Whole, Part> (&cases)[N], Part (*low)(Whole), Part (*high)(Whole),
                          Whole (*join)(Part, Part)) {
    for (const SplitCase<Whole, Part>& c : cases) {
        SCOPED_TRACE(c.whole);
        EXPECT_EQ(low(c.whole), c.low);
        EXPECT_EQ(high(c.whole), c.high);
        // Joins the parts from the table, not the split results, so two faults that cancel out
        // cannot pass.
        EXPECT_EQ(join(c.low, c.high), c.whole);
    }
}

TEST(WordPackingTest, AWordSplitsIntoItsHalvesAndJoinsBack) {
    // Rows with unlike halves catch swapped parts, and those with a high bit set catch a sign that
    // spreads into the other half.
    constexpr SplitCase<uint32_t, uint16_t> kHalves[] = {
        {0x00000000, 0x0000, 0x0000}, {0x12345678, 0x5678, 0x1234}, {0xFFFFFFFF, 0xFFFF, 0xFFFF},
        {0x0000FFFF, 0xFFFF, 0x0000}, {0xFFFF0000, 0x0000, 0xFFFF}, {0x80000001, 0x0001, 0x8000},
    };
    ExpectSplitsAndJoins(kHalves, LowHalf, HighHalf, JoinHalves);
}

TEST(WordPackingTest, ASixteenBitValueSplitsIntoItsBytesAndJoinsBack) {
    constexpr SplitCase<uint16_t, uint8_t> kBytes[] = {
        {0x0000, 0x00, 0x00}, {0x82A0, 0xA0, 0x82}, {0x00FF, 0xFF, 0x00}, {0xFF00, 0x00, 0xFF}};
    ExpectSplitsAndJoins(kBytes, LowByte, HighByte, JoinBytes);
}

TEST(WordPackingTest, ASixtyFourBitValueSplitsIntoItsHalvesAndJoinsBack) {
    constexpr SplitCase<uint64_t, uint32_t> kHalves64[] = {{0, 0, 0},
                                                           {0x123456789ABCDEF0, 0x9ABCDEF0, 0x12345678},
                                                           {~uint64_t{0}, 0xFFFFFFFF, 0xFFFFFFFF},
                                                           {0xFFFFFFFF, 0xFFFFFFFF, 0}};
    ExpectSplitsAndJoins(kHalves64, LowHalf64, HighHalf64, JoinHalves64);
}

TEST(WordPackingTest, ByteOfCountsFromTheLowestByte) {
    constexpr uint32_t kWord = 0xAABBCCDD;
    constexpr uint8_t kExpected[] = {0xDD, 0xCC, 0xBB, 0xAA};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(ByteOf(kWord, i), kExpected[i]) << i;
}

// Negative values give their two's-complement bits; a part too wide for its place is cut to it.
TEST(WordPackingTest, SignedAndTooWidePartsKeepOnlyTheirOwnBits) {
    // -2 is 0xFFFFFFFE; its low half 0xFFFE reads as -2 again once signed.
    EXPECT_EQ(static_cast<int16_t>(LowHalf(static_cast<uint32_t>(-2))), -2);
    // -120 * 65536 is 0xFF880000, and the high half 0xFF88 is -120 in sixteen bits.
    EXPECT_EQ(static_cast<int16_t>(HighHalf(static_cast<uint32_t>(-120 * 65536))), -120);
    EXPECT_EQ(JoinHalves(static_cast<uint16_t>(-1), 0), 0x0000FFFFu);
    // The casts cut 0x12345 to 0x2345 and 0x10002 to 0x0002 before the join sees them.
    EXPECT_EQ(JoinHalves(static_cast<uint16_t>(0x12345), static_cast<uint16_t>(0x10002)), 0x00022345u);
    EXPECT_EQ(JoinBytes(static_cast<uint8_t>(0x1FF), 0), 0x00FF);
}

// The helpers serve in constant expressions (constants built from parts).
static_assert(JoinHalves(0x0205, 0x0200) == 0x02000205);
static_assert(HighByte(0x4000) == 0x40);

}  // namespace
}  // namespace plat
