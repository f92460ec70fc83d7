/*
 * Checks the small conversions behind stored value items: splitting item flags, deriving a slot
 * value, decoding format descriptors, reading dates, times and numerals from digit blocks, and
 * judging result texts. The functions are called directly on bytes or numbers and keep nothing
 * between calls. Parsers return the bytes they used, or 0 when given too few.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/records/stored_value_items.h"

namespace vlk {
namespace {

// Copying by iterators keeps embedded NUL bytes, which separate the digit groups below.
std::vector<uint8_t> ValueBytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(StoredValueItems, SplitItemFlagsMovesEachBitAndTheSlotBits) {
    struct Case {
        uint32_t itemFlags;
        uint32_t flags;
        uint16_t slot;
    };
    // Bits 10 to 13 move down nine places into the slot, so 1 << 10 gives 2 and all four give
    // 0x1E. Bit 2 in the last case goes nowhere.
    const Case cases[] = {
        {1u << 0, 0x400, 0},        {1u << 1, 0x800, 0},       {1u << 3, 0x10000, 0}, {1u << 8, 0x200, 0},
        {1u << 9, 0x8, 0},          {1u << 16, 0x40, 0},       {1u << 17, 0x200000, 0},
        {1u << 10, 0, 2},           {1u << 13, 0, 0x10},       {0x3C00 | 0x4, 0, 0x1E},
    };
    for (const Case& c : cases) {
        const SplitFlags split = SplitItemFlags(c.itemFlags);
        EXPECT_EQ(split.flags, c.flags) << std::hex << c.itemFlags;
        EXPECT_EQ(split.slot, c.slot) << std::hex << c.itemFlags;
    }
}

TEST(StoredValueItems, FirstSlotValueTakesTheAlignmentBits) {
    // The value starts at 1 and each pair of bits adds to it. 0x2000 adds 16, or 8 when 0x1000 is
    // set too; 0x800 adds 4, or 2 together with 0x400. So 0x2000 | 0x800 gives 1 + 16 + 4 = 21.
    EXPECT_EQ(FirstSlotValue(0), 1);
    EXPECT_EQ(FirstSlotValue(0x1000 | 0x2000), 9);
    EXPECT_EQ(FirstSlotValue(0x2000), 17);
    EXPECT_EQ(FirstSlotValue(0x400 | 0x800), 3);
    EXPECT_EQ(FirstSlotValue(0x2000 | 0x800), 21);
}

TEST(StoredValueItems, FormatDescriptorsKeepTheirKindsBitsAndRefuseShortBytes) {
    // The same all-ones bytes go to the three decoders, so the differing results are the masks of
    // each kind.
    const std::vector<uint8_t> bytes{0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF};
    StoredFormat format;
    ASSERT_EQ(DecodeNumeralFormat(bytes, format), 6u);
    EXPECT_EQ(format.word, 0x1234);
    EXPECT_EQ(format.format, 0x00FFFFFFu);
    ASSERT_EQ(DecodeDateFormat(bytes, format), 6u);
    EXPECT_EQ(format.format, 0x0003FFFFu);
    ASSERT_EQ(DecodeTimeFormat(bytes, format), 6u);
    EXPECT_EQ(format.format, 0x00070FFFu);
    StoredFormat untouched{7, 7};
    EXPECT_EQ(DecodeTimeFormat(std::span(bytes).first(5), untouched), 0u);
    EXPECT_EQ(untouched.format, 7u);
}

TEST(StoredValueItems, ValueBlocksReadDigitsAndCountOtherBytesAsZero) {
    StoredDateValue date;
    // The literals are split because "\0" followed by 07 would be read as one octal escape. The
    // explicit length 12 keeps the NULs. In "1x" the x counts as 0 in the ones place, giving day
    // 10.
    ASSERT_EQ(ParseDateValue(ValueBytes(std::string("2024\0" "07\0" "1x\0\0", 12)), date), 12u);
    EXPECT_EQ(date.year, 2024u);
    EXPECT_EQ(date.month, 7u);
    EXPECT_EQ(date.day, 10u);
    StoredTimeValue time;
    ASSERT_EQ(ParseTimeValue(ValueBytes(std::string("000013\0" "000005\0" "000059\0\0", 22)), time), 22u);
    EXPECT_EQ(time.hour, 13u);
    EXPECT_EQ(time.minute, 5u);
    EXPECT_EQ(time.second, 59u);
    EXPECT_EQ(ParseTimeValue(std::vector<uint8_t>(21, '0'), time), 0u);

    StoredNumeralValue numeral;
    // The sign is byte 0, the integer digits end at byte 13 and the fraction digits at byte 19.
    std::vector<uint8_t> block(22, 0);
    block[0] = 1;
    block[13] = '7';
    block[19] = '5';
    ASSERT_EQ(ParseNumeralValue(block, numeral), 22u);
    EXPECT_TRUE(numeral.negative);
    EXPECT_EQ(numeral.integers.back(), '7');
    EXPECT_EQ(numeral.fractions.back(), '5');
}

TEST(StoredValueItems, PlaceholdersAreAllEqualsOrAllPercentOrEmpty) {
    EXPECT_TRUE(IsPlaceholderResult({}));
    EXPECT_TRUE(IsAllEquals({}));
    EXPECT_TRUE(IsAllPercent({}));
    EXPECT_TRUE(IsPlaceholderResult(ValueBytes("=====")));
    EXPECT_TRUE(IsPlaceholderResult(ValueBytes("%%%%")));
    EXPECT_FALSE(IsPlaceholderResult(ValueBytes("==%")));
    EXPECT_FALSE(IsPlaceholderResult(ValueBytes("12")));
}

// A result fills its item when it takes as many half-width columns as the item is wide: a
// character of two bytes takes two, a half-size code halves the next one, a placeholder never fills.
TEST(StoredValueItems, AResultFillsItsWidthByItsColumns) {
    // "12" stands in its own literal because the hex escape before it would swallow the digits.
    // The last case has 0 columns for a width of 0, but an empty result is a placeholder and so
    // does not fill.
    const struct {
        std::string bytes;
        uint16_t width;
        bool fills;
    } cases[] = {
        {"26/12/15", 8, true},
        {"26/12/15", 9, false},
        {"\x93\xFA" "12", 4, true},                     // a full-width character and two digits
        {std::string("\x12\x01\0\x93\xFA", 5), 1, true},  // the character at half size
        {"========", 8, false},
        {"", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultFillsWidth(ValueBytes(c.bytes), c.width), c.fills) << c.bytes.size() << " bytes, width " << c.width;
    }
}

}  // namespace
}  // namespace vlk
