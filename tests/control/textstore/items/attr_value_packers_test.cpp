/*
 * Packs attribute values into 16-bit units and reads them back, which holds each packer and its
 * unpacker to one layout. The packers return the number of units written, and the pair list's
 * unpacker returns the place after the last unit it used, or null. Numbers too large for their
 * unit are changed on packing, so not every value comes back as given.
 */
#include <gtest/gtest.h>

#include "control/textstore/attr_value_packers.h"

namespace vlk {
namespace {

// The flag takes the top bit and the value the 31 below it. True with -0x40000000, the least value
// that fits, gives 0xC0000000.
TEST(AttrValuePackersTest, Flagged31KeepsTheSignOfThirtyOneBits) {
    const struct {
        bool flag;
        int32_t value;
        char16_t high;
        char16_t low;
    } cases[] = {{true, 5, 0x8000, 5}, {false, -1, 0x7FFF, 0xFFFF}, {true, -0x40000000, 0xC000, 0}, {false, 0, 0, 0}};
    for (const auto& c : cases) {
        char16_t units[2] = {};
        EXPECT_EQ(PackFlagged31(units, c.flag, c.value), 2);
        EXPECT_EQ(units[0], c.high);
        EXPECT_EQ(units[1], c.low);
        // Both results start out wrong, so an unpacker that writes nothing fails.
        bool flag = !c.flag;
        int32_t value = 12345;
        UnpackFlagged31(units, flag, value);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(value, c.value);
    }
}

TEST(AttrValuePackersTest, UnitQuadClampsToSixteenBits) {
    char16_t units[5] = {};
    EXPECT_EQ(PackUnitQuad(units, 0xABCD, 40000, -40000, -5, 7), 5);
    uint16_t code = 0;
    int32_t a = 0, b = 0, c = 0, d = 0;
    UnpackUnitQuad(units, code, a, b, c, d);
    EXPECT_EQ(code, 0xABCD);
    EXPECT_EQ(a, 32767);
    EXPECT_EQ(b, -32768);
    EXPECT_EQ(c, -5);
    EXPECT_EQ(d, 7);
}

TEST(AttrValuePackersTest, PairListReadsNoMoreThanIsThere) {
    const int32_t keys[3] = {0x10001, 2, 3};
    const int32_t values[3] = {-1, 70000, 9};
    char16_t units[8] = {};
    EXPECT_EQ(PackPairList(units, 4, 3, keys, values), 8);
    uint16_t value = 0;
    uint16_t n = 0;
    uint16_t readKeys[3] = {};
    uint16_t readValues[3] = {};
    EXPECT_EQ(UnpackPairList(units, 8, value, n, readKeys, readValues, 3), units + 8);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(n, 3);
    // A key keeps its low 16 bits (0x10001 gives 1), while a value is clamped (70000 gives 32767).
    EXPECT_EQ(readKeys[0], 1);
    EXPECT_EQ(readValues[0], 0xFFFF);
    EXPECT_EQ(readValues[1], 32767);
    // A stored count larger than the units or the room given is cut to them.
    EXPECT_EQ(UnpackPairList(units, 6, value, n, readKeys, readValues, 3), units + 6);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(UnpackPairList(units, 8, value, n, readKeys, readValues, 1), units + 4);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(UnpackPairList(units, 1, value, n, readKeys, readValues, 3), nullptr);
}

}  // namespace
}  // namespace vlk
