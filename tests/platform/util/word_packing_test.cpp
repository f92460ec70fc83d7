#include "platform/util/word_packing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace plat {
namespace {

// Each whole with its parts: a split gives the parts, a join of the parts gives the whole back.
struct HalvesCase {
    uint32_t word;
    uint16_t low;
    uint16_t high;
};
constexpr HalvesCase kHalves[] = {
    {0x00000000, 0x0000, 0x0000}, {0x12345678, 0x5678, 0x1234}, {0xFFFFFFFF, 0xFFFF, 0xFFFF},
    {0x0000FFFF, 0xFFFF, 0x0000}, {0xFFFF0000, 0x0000, 0xFFFF}, {0x80000001, 0x0001, 0x8000},
};

TEST(WordPackingTest, AWordSplitsIntoItsHalvesAndJoinsBack) {
    for (const HalvesCase& c : kHalves) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(LowHalf(c.word), c.low);
        EXPECT_EQ(HighHalf(c.word), c.high);
        EXPECT_EQ(JoinHalves(c.low, c.high), c.word);
    }
}

struct BytesCase {
    uint16_t value;
    uint8_t low;
    uint8_t high;
};
constexpr BytesCase kBytes[] = {{0x0000, 0x00, 0x00}, {0x82A0, 0xA0, 0x82}, {0x00FF, 0xFF, 0x00}, {0xFF00, 0x00, 0xFF}};

TEST(WordPackingTest, ASixteenBitValueSplitsIntoItsBytesAndJoinsBack) {
    for (const BytesCase& c : kBytes) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LowByte(c.value), c.low);
        EXPECT_EQ(HighByte(c.value), c.high);
        EXPECT_EQ(JoinBytes(c.low, c.high), c.value);
    }
}

struct Halves64Case {
    uint64_t value;
    uint32_t low;
    uint32_t high;
};
constexpr Halves64Case kHalves64[] = {
    {0, 0, 0}, {0x123456789ABCDEF0, 0x9ABCDEF0, 0x12345678}, {~uint64_t{0}, 0xFFFFFFFF, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFFFFFFFF, 0}};

TEST(WordPackingTest, ASixtyFourBitValueSplitsIntoItsHalvesAndJoinsBack) {
    for (const Halves64Case& c : kHalves64) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LowHalf64(c.value), c.low);
        EXPECT_EQ(HighHalf64(c.value), c.high);
        EXPECT_EQ(JoinHalves64(c.low, c.high), c.value);
    }
}

TEST(WordPackingTest, ByteOfCountsFromTheLowestByte) {
    constexpr uint32_t kWord = 0xAABBCCDD;
    constexpr uint8_t kExpected[] = {0xDD, 0xCC, 0xBB, 0xAA};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(ByteOf(kWord, i), kExpected[i]) << i;
}

// Negative values give their two's-complement bits; a part too wide for its place is cut to it.
TEST(WordPackingTest, SignedAndTooWidePartsKeepOnlyTheirOwnBits) {
    EXPECT_EQ(static_cast<int16_t>(LowHalf(static_cast<uint32_t>(-2))), -2);
    EXPECT_EQ(static_cast<int16_t>(HighHalf(static_cast<uint32_t>(-120 * 65536))), -120);
    EXPECT_EQ(JoinHalves(static_cast<uint16_t>(-1), 0), 0x0000FFFFu);
    EXPECT_EQ(JoinHalves(static_cast<uint16_t>(0x12345), static_cast<uint16_t>(0x10002)), 0x00022345u);
    EXPECT_EQ(JoinBytes(static_cast<uint8_t>(0x1FF), 0), 0x00FF);
}

// The helpers serve in constant expressions (constants built from parts).
static_assert(JoinHalves(0x0205, 0x0200) == 0x02000205);
static_assert(HighByte(0x4000) == 0x40);

}  // namespace
}  // namespace plat
