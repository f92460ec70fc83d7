/*
 * Tests the conversion between stored size codes and attribute words and the fields of
 * CTextAttrRecord. Reading goes through ApplySizeCode and ApplyAttributeWord, which change a
 * record in place; saving goes through SizeCodeOf and AttributeWordOf, which derive a code from
 * the record. A size code is either a ratio pair or, with bit 15 set, a point value. Several
 * record values have no exact stored form, so the round trips compare codes and words rather than
 * records.
 */
#include "control/records/stored_attr_words.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/records/stored_size_codes.h"

namespace vlk {
namespace {

using Bytes = std::vector<uint8_t>;

CTextAttrRecord BlankAttrs() { return CTextAttrRecord::Blank(); }

CTextAttrRecord RecordWithRatios(uint8_t width, uint8_t height) {
    CTextAttrRecord record = BlankAttrs();
    record.CharHRatio = width;
    record.CharVRatio = height;
    return record;
}

Bytes SizedCharBytes(const StoredChar& stored) { return Bytes(stored.View().begin(), stored.View().end()); }

// The bytes are appended without a limit check, so they must fit StoredChar's array; the longest
// used here is 3.
StoredChar SizedCharOf(const Bytes& bytes) {
    StoredChar stored;
    for (const uint8_t byte : bytes) stored.bytes[stored.count++] = byte;
    return stored;
}

// The low hex digit gives the width and the next one the height: 0 is 100, 1 is 50, 2 is 200, and
// 3 also reads as 100. Bit 0x200 takes two thirds, so 0x0212 gives 200 * 2/3 = 133 and 50 * 2/3 =
// 33. Bit 0x100 turns the setting of a 50/50 character from 1 into 3.
TEST(StoredSizeCodes, RatioCodesSetTheRatiosAndTheLowSetting) {
    struct Case {
        uint16_t code;
        uint8_t width;
        uint8_t height;
        uint32_t setting;  // bits 10-11 of the flags
    };
    const Case cases[] = {
        {0x0012, 200, 50, 0},  {0x0212, 133, 33, 0}, {0x0011, 50, 50, 1},
        {0x0111, 50, 50, 3},   {0x0000, 100, 100, 0}, {0x0033, 100, 100, 0},
    };
    for (const Case& c : cases) {
        CTextAttrRecord record = BlankAttrs();
        ApplySizeCode(c.code, record, false);
        EXPECT_EQ(record.CharHRatio, c.width) << c.code;
        EXPECT_EQ(record.CharVRatio, c.height) << c.code;
        EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kBasePositionShift), c.setting) << c.code;
        EXPECT_NE(record.Flags & CTextAttrRecord::kNotBlank, 0u);
    }
}

// Bit 0x4000 switches the adjustment off, seen as setting 1 where on is 2. A value of 100 gives
// size 250, and 101 falls on 252.5, which becomes 253. The last argument changes the result for
// the same code, 249 instead of 250.
TEST(StoredSizeCodes, PointCodesSetTheSizeAndAdjustment) {
    CTextAttrRecord record = BlankAttrs();
    ApplySizeCode(0x8000 | 100, record, false);
    EXPECT_EQ(record.CharSize, 250);
    EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kAdjustmentShift), 2u);
    ApplySizeCode(0xC000 | 101, record, false);  // odd, and 101 x 720 mod 1016 = 584 rounds up
    EXPECT_EQ(record.CharSize, 253);
    EXPECT_EQ(record.GetSwitch(CTextAttrRecord::kAdjustmentShift), 1u);
    ApplySizeCode(0x8000 | 100, record, true);
    EXPECT_EQ(record.CharSize, 249);

    SizeCodeParts parts;
    EXPECT_EQ(ParseSizeCode(Bytes{0x12}, parts), 0u);
    // The code is stored low byte first, so 0x65 and 0xC0 make 0xC065: both top bits set and 0x65
    // = 101. A single byte is too short and gives 0.
    ASSERT_EQ(ParseSizeCode(Bytes{0x65, 0xC0}, parts), 2u);
    EXPECT_EQ(parts.pointForm, 1);
    EXPECT_EQ(parts.adjustmentOff, 1);
    EXPECT_EQ(parts.value, 101);
    const SizeCodeParts ratio = DecodeSizeCode(0x0312);
    EXPECT_EQ(ratio.widthCode, 2);
    EXPECT_EQ(ratio.value, 1);
    EXPECT_EQ(ratio.twoThirds, 1);
    EXPECT_EQ(ratio.lowSetting, 1);
    EXPECT_EQ(DecodeSizeCode2(0x0312).value, 2);
}

// A record with its own size is saved in the point form. Size 1000 gives 399, and a width ratio of
// 50 halves that to 200. Very small and very large sizes are held at 71 and 3528.
TEST(StoredSizeCodes, SizedRecordsGiveAPointCodeScaledByTheWidthAndHeldInRange) {
    CTextAttrRecord record = BlankAttrs();
    record.CharSize = 1000;
    EXPECT_EQ(SizeCodeOf(record, nullptr), 0x8000 | 399);
    record.CharHRatio = 50;
    EXPECT_EQ(SizeCodeOf(record, nullptr), 0x8000 | 200);
    record.SetAdjustment(false);
    EXPECT_EQ(SizeCodeOf(record, nullptr), 0xC000 | 200);
    record = BlankAttrs();
    record.CharSize = 1;
    EXPECT_EQ(SizeCodeOf(record, nullptr), 0x8000 | 71);
    record.CharSize = 0xFFFF;
    EXPECT_EQ(SizeCodeOf(record, nullptr), 0x8000 | 3528);
}

// Saving may change the character as well as give a code. A single-byte letter at double width
// becomes its full-width Shift-JIS form, 0x82 0x60, while the three-byte escape stays as it is and
// loses the double width in its code.
TEST(StoredSizeCodes, RatioCodesWidenSingleBytesButNotHalfWidthEscapes) {
    StoredChar letter = SizedCharOf({'A'});
    EXPECT_EQ(SizeCodeOf(RecordWithRatios(200, 100), &letter), 0x0002);
    EXPECT_EQ(SizedCharBytes(letter), (Bytes{0x82, 0x60}));

    StoredChar escape = SizedCharOf({0x1C, '"', 'A'});
    EXPECT_EQ(SizeCodeOf(RecordWithRatios(200, 100), &escape), 0x0000);
    EXPECT_EQ(SizedCharBytes(escape), (Bytes{0x1C, '"', 'A'}));

    StoredChar kanji = SizedCharOf({0x88, 0x9F});
    EXPECT_EQ(SizeCodeOf(RecordWithRatios(50, 50), &kanji), 0x0011);
    EXPECT_EQ(SizedCharBytes(kanji), (Bytes{0x88, 0x9F}));
}

TEST(StoredSizeCodes, RatioCodesByWidthAndHeight) {
    struct Case {
        uint8_t width;
        uint8_t height;
        uint16_t code;
    };
    // Ratios of 133, 66 and 33 are 200, 100 and 50 after two thirds and take bit 0x200, so 33/133
    // gives 0x221. That bit covers both directions, so a mixed pair such as 133/100 takes the
    // nearest code, 0x202.
    const Case cases[] = {
        {0, 0, 0x000},     {200, 200, 0x022}, {133, 100, 0x202}, {133, 133, 0x222}, {100, 200, 0x020},
        {66, 66, 0x200},   {66, 133, 0x220},  {50, 200, 0x021},  {50, 100, 0x001},  {50, 50, 0x011},
        {33, 133, 0x221},  {33, 66, 0x201},   {33, 33, 0x211},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizeCodeOf(RecordWithRatios(c.width, c.height), nullptr), c.code) << int{c.width} << "/" << int{c.height};
        if (c.code == 0) continue;
        // What a code says reads back as the same code.
        CTextAttrRecord back = BlankAttrs();
        ApplySizeCode(c.code, back, false);
        EXPECT_EQ(SizeCodeOf(back, nullptr), c.code) << c.code;
    }
    CTextAttrRecord low = RecordWithRatios(50, 50);
    low.SetBasePosition(2);  // setting 3
    EXPECT_EQ(SizeCodeOf(low, nullptr), 0x111);
}

// Each channel counts by its top bit alone, so 0x7F7F7F is as good as black. White shares index 0
// with black and comes back as black; indexes 1 to 6 survive both ways.
TEST(StoredAttrWords, ColoursGoThroughTheirThreeBitIndex) {
    EXPECT_EQ(ColorToIndex(0xFFFFFF), 0u);
    EXPECT_EQ(ColorOfIndex(ColorToIndex(0xFFFFFF)), 0x000000u);
    for (uint32_t index = 1; index <= 6; ++index) EXPECT_EQ(ColorToIndex(ColorOfIndex(index)), index);
    EXPECT_EQ(ColorToIndex(0x800000), 6u);  // blue by its top bit
    EXPECT_EQ(ColorToIndex(0x7F7F7F), 0u);
}

// Bit 22 says that there is a line and bit 23 makes it an upper line instead of a strike-through.
// The kinds sit in separate four-bit groups of LineKinds, bits 4 to 7 and bits 8 to 11.
TEST(StoredAttrWords, LineBitsChooseUpperLineOrStrikeThrough) {
    CTextAttrRecord upper = BlankAttrs();
    ApplyAttributeWord({}, (1u << 22) | (1u << 23), upper);
    EXPECT_NE(upper.Flags & CTextAttrRecord::kUpperLinePresent, 0u);
    EXPECT_EQ((upper.LineKinds >> 4) & 0xF, 1);
    EXPECT_EQ(upper.Flags & CTextAttrRecord::kStrikeThroughPresent, 0u);

    CTextAttrRecord strike = BlankAttrs();
    ApplyAttributeWord({}, 1u << 22, strike);
    EXPECT_NE(strike.Flags & CTextAttrRecord::kStrikeThroughPresent, 0u);
    EXPECT_EQ((strike.LineKinds >> 8) & 0xF, 7);
}

// Each word starts from a blank record, so a bit that comes back must have passed through the
// record's fields.
TEST(StoredAttrWords, AWordReadIntoARecordWritesBackTheSame) {
    const uint32_t words[] = {
        attr_word::kReverse | attr_word::kOpenFace | (2u << 8) | (3u << 16) | (5u << 19) | (4u << 24) | (6u << 28),
        attr_word::kBorderKind | (9u << 24) | attr_word::kUpperLine | (1u << 8),
        attr_word::kStrikeThrough | (5u << 16),
        0,
    };
    for (const uint32_t word : words) {
        CTextAttrRecord record = BlankAttrs();
        ApplyAttributeWord({}, word, record);
        EXPECT_EQ(AttributeWordOf(record), word) << std::hex << word;
    }
    CTextAttrRecord styled = BlankAttrs();
    ApplyAttributeWord({}, attr_word::kBold | attr_word::kItalic, styled);
    // Bold and italic are kept in the record but left out of the plain word; only
    // AttributeWordWithStyles writes them.
    EXPECT_EQ(AttributeWordOf(styled), 0u);
    EXPECT_EQ(AttributeWordWithStyles(styled), attr_word::kBold | attr_word::kItalic);
}

// A rotation is dropped, leaving the angle at 0xFFFF, for a single-byte character or for unequal
// ratios. With no character bytes only the ratios decide, which is why the words above can carry
// rotation bits with an empty character.
TEST(StoredAttrWords, RotationNeedsAFullWidthCharacterOfEqualRatios) {
    const uint32_t word = 1u << 8;
    CTextAttrRecord kanji = BlankAttrs();
    ApplyAttributeWord(Bytes{0x88, 0x9F}, word, kanji);
    EXPECT_EQ(kanji.RotateAngle, 90);

    CTextAttrRecord letter = BlankAttrs();
    ApplyAttributeWord(Bytes{'A'}, word, letter);
    EXPECT_EQ(letter.RotateAngle, 0xFFFF);

    CTextAttrRecord wide = RecordWithRatios(200, 100);
    ApplyAttributeWord({}, word, wide);
    EXPECT_EQ(wide.RotateAngle, 0xFFFF);
}

// A pattern is saved from bit 28 up: 103 gives 3, while the shade 40 gives 1. An OpenEdge of 0
// must not set the open-face bit.
TEST(StoredAttrWords, PatternsAndOpenFaceOnSave) {
    CTextAttrRecord record = BlankAttrs();
    record.Pattern = 40;  // a shade
    EXPECT_EQ(AttributeWordOf(record), 1u << 28);
    record.Pattern = 103;
    EXPECT_EQ(AttributeWordOf(record), 3u << 28);
    record.Pattern = 0;
    record.OpenEdge = 0;
    EXPECT_EQ(AttributeWordOf(record), 0u);
}

}  // namespace
}  // namespace vlk
