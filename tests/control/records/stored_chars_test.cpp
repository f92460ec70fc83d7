/*
 * Checks the byte form of a stored character in both directions: the length its first byte
 * implies, the unit and class that bytes decode to, and the bytes a unit encodes to under a given
 * font. Further cases cover what the bytes alone say about width and font codes, and how a single
 * byte widens to two. Encoded results are copied into plain byte vectors so that they compare with
 * byte lists. The tests share only the two helpers and no state, so they can run in any order.
 */
#include "control/records/stored_chars.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace vlk {
namespace {

using Bytes = std::vector<uint8_t>;

// Both View calls must refer to the same storage for the iterator pair to be valid. A temporary
// passed in lives until the end of the full expression, and the bytes are copied out before that.
Bytes EncodedBytes(const StoredChar& stored) { return Bytes(stored.View().begin(), stored.View().end()); }

plat::FontDescription ShiftJisFace(std::u16string_view face) {
    plat::FontDescription font;
    font.SetFaceName(face);
    font.charSet = plat::kShiftJisCharSet;
    return font;
}

TEST(StoredChars, LengthsFollowTheFirstByte) {
    const std::pair<uint8_t, size_t> cases[] = {{0x09, 1}, {0x1C, 3}, {0xFD, 2}, {0xFE, 2},
                                                {0x82, 2}, {0xE0, 2}, {'A', 1},  {0xA5, 1}};
    for (const auto& [first, length] : cases) EXPECT_EQ(StoredCharLength(first), length) << int{first};
}

TEST(StoredChars, ControlCodesDecodeByTheirLetterAndAnyOtherIsALineFeed) {
    // The units follow no offset from the letter: 'B' gives 0x0C but 'C' gives 0x0B, so a table or
    // switch is needed. 'A' and 0 stand for the letters without an entry.
    const std::pair<uint8_t, char16_t> cases[] = {{'B', 0x0C}, {'C', 0x0B}, {'D', 0x12}, {'I', 0x0D}, {'A', 0x0A}, {0, 0x0A}};
    for (const auto& [letter, unit] : cases) {
        const Bytes bytes = {0xFE, letter};
        const DecodedStoredChar decoded = DecodeStoredChar(bytes, nullptr);
        EXPECT_EQ(decoded.unit, unit) << letter;
        EXPECT_EQ(decoded.charClass, stored_char_class::kPlain);
    }
}

TEST(StoredChars, DecodingClassifiesWhatNeedsAFontOfItsOwn) {
    struct Case {
        Bytes bytes;
        char16_t unit;
        int32_t charClass;
    };
    // A malformed pair gives U+3013 and its own class instead of failing. The escape with '"' adds
    // its third byte to 0xE800, so 0x41 becomes 0xE841, while the escape with '.' yields its third
    // byte unchanged as a plain character.
    const Case cases[] = {
        {{0x82, 0xA0}, u'あ', stored_char_class::kPlain},
        {{'A'}, u'A', stored_char_class::kPlain},
        {{0x09}, u'\t', stored_char_class::kPlain},
        {{0x82, 0x7F}, 0x3013, stored_char_class::kMalformedDouble},  // trail byte out of range
        {{0x82, 0x3F}, 0x3013, stored_char_class::kMalformedDouble},
        {{0x1C, '"', 0x41}, 0xE841, stored_char_class::kHalfWidthEscape},
        {{0x1C, '.', '~'}, u'~', stored_char_class::kPlain},
        {{0x85, 0x40}, u' ', stored_char_class::kPlain},  // a code page 932 gap: a space
        {{0x01}, u' ', stored_char_class::kPlain},
    };
    for (const Case& c : cases) {
        const DecodedStoredChar decoded = DecodeStoredChar(c.bytes, nullptr);
        EXPECT_EQ(decoded.unit, c.unit) << int{c.bytes[0]};
        EXPECT_EQ(decoded.charClass, c.charClass) << int{c.bytes[0]};
    }
}

TEST(StoredChars, StringsStopAtTheirEndAndBlankCharactersOfTheirOwnFont) {
    // The escape takes three bytes but gives one space, because its class is not plain. The 0 that
    // follows ends the string.
    EXPECT_EQ(DecodeStoredString(Bytes{'A', 0x1C, '"', 0x41, 0}), u"A ");
    EXPECT_EQ(DecodeStoredString(Bytes{'A', 0, 'B'}), u"A");
    EXPECT_EQ(DecodeStoredString(Bytes{0x82, 0xA0, 0x82}), u"あ");  // a lead byte cut short is dropped
    // An escape without its third byte is dropped, like a cut lead byte.
    EXPECT_EQ(DecodeStoredString(Bytes{0x1C, '.'}), u"");
}

TEST(StoredChars, SymbolsAreWrittenAsEscapesUnlessAMarkFontKeepsThem) {
    const plat::FontDescription mincho = ShiftJisFace(u"IPAMincho");
    const plat::FontDescription symbol = ShiftJisFace(u"Symbol");
    // The cast gives the braced list one element type; a bare nullptr next to the pointers would
    // stop its deduction.
    for (const plat::FontDescription* font : {static_cast<const plat::FontDescription*>(nullptr), &mincho, &symbol}) {
        EXPECT_EQ(EncodedBytes(EncodeStoredChar(0x222B, font)), (Bytes{0x1C, 0xF6, 0xAC}));
        EXPECT_EQ(EncodedBytes(EncodeStoredChar(0x266F, font)), (Bytes{0x1C, 0xF5, 0x6E}));
    }
    EXPECT_EQ(EncodedBytes(EncodeStoredChar(0x2020, nullptr)), (Bytes{0x1C, 0xF5, 0x71}));
    EXPECT_EQ(EncodedBytes(EncodeStoredChar(0x2020, &mincho)), (Bytes{0x1C, 0xF5, 0x71}));
    StoredChar copy;
    EXPECT_EQ(EncodedBytes(EncodeStoredChar(0x2020, &symbol, &copy)), (Bytes{0x81, 0xF5}));
    EXPECT_EQ(EncodedBytes(copy), (Bytes{0x81, 0xF5}));
    EXPECT_EQ(EncodedBytes(EncodeStoredChar(0x222B, &mincho, &copy)), (Bytes{0x1C, 0xF6, 0xAC}));
    EXPECT_EQ(EncodedBytes(copy), (Bytes{0x81, 0xE7}));  // the copy holds the bytes before the escape
}

TEST(StoredChars, EncodingWithoutAFontAndOfUnitsTheCodePageLacks) {
    const plat::FontDescription mincho = ShiftJisFace(u"IPAMincho");
    // Without a font the tilde needs the three-byte '.' escape, the one that decodes to a plain
    // character above. With a Shift-JIS face it is stored as its single byte.
    EXPECT_EQ(EncodedBytes(EncodeStoredChar(0x00B7, nullptr)), (Bytes{0xA5}));
    EXPECT_EQ(EncodedBytes(EncodeStoredChar(u'~', nullptr)), (Bytes{0x1C, 0x2E, 0x7E}));
    EXPECT_EQ(EncodedBytes(EncodeStoredChar(u'~', &mincho)), (Bytes{0x7E}));
    EXPECT_EQ(EncodedBytes(EncodeStoredChar(u'あ', &mincho)), (Bytes{0x82, 0xA0}));
    EXPECT_EQ(EncodedBytes(EncodeStoredChar(0x0101, &mincho)), (Bytes{0x20}));        // half width: a space
    EXPECT_EQ(EncodedBytes(EncodeStoredChar(0x9DD7, &mincho)), (Bytes{0x81, 0x40}));  // full width: a full-width space
}

TEST(StoredChars, FontCodesAndWidthsByTheStoredBytes) {
    struct Case {
        Bytes bytes;
        bool needsFontCode;
        bool doubleWidth;
    };
    // Single bytes differ among themselves: 0xA5 needs a font code and 0xB1 does not. Among the
    // escapes the second byte decides, and empty input counts as double width without a font code.
    const Case cases[] = {
        {{'A'}, true, false},          {{' '}, false, false},           {{0xA5}, true, false},
        {{0xB1}, false, false},        {{0x82, 0xA0}, false, true},     {{0x1C, '.', 'A'}, true, false},
        {{0x1C, '/', 'A'}, true, false}, {{0x1C, ' ', 'A'}, true, false}, {{0x1C, '"', 'A'}, false, false},
        {{0x1C, 0xF6, 0xAC}, false, true}, {{0xE0, 0x40}, false, true},  {{}, false, true},
    };
    for (const Case& c : cases) {
        // Empty input prints as -1, since reading its first byte would be out of bounds.
        EXPECT_EQ(NeedsFontCode(c.bytes), c.needsFontCode) << (c.bytes.empty() ? -1 : int{c.bytes[0]});
        EXPECT_EQ(IsStoredCharDoubleWidth(c.bytes), c.doubleWidth) << (c.bytes.empty() ? -1 : int{c.bytes[0]});
    }
}

TEST(StoredChars, SingleBytesWidenToTheirFullWidthForm) {
    EXPECT_EQ(FullWidthOfStoredByte('A'), (std::array<uint8_t, 2>{0x82, 0x60}));
    EXPECT_EQ(FullWidthOfStoredByte(0xB1), (std::array<uint8_t, 2>{0x83, 0x41}));  // half-width katakana a
    // A control byte has no full-width form, so the result is empty.
    EXPECT_FALSE(FullWidthOfStoredByte(0x01));
}

}  // namespace
}  // namespace vlk
