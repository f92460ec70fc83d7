#include "platform/text/stored_char.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat {
namespace {

std::vector<uint8_t> Encode(char16_t unit, const FontDescription* font = nullptr) {
    uint8_t out[kMaxStoredCharBytes] = {};
    return {out, out + EncodeStoredUnit(unit, font, out)};
}

// The unit that stored bytes decode to, whichever conversion their form takes.
std::optional<char16_t> Decode(const std::vector<uint8_t>& bytes, const FontDescription* font = nullptr) {
    if (bytes.size() == 2) return DecodeStoredDoubleByte(bytes[0], bytes[1]);
    const auto special = DecodeSpecialStoredChar(bytes, font);
    return special ? std::optional<char16_t>(special->unit) : std::nullopt;
}

TEST(StoredCharTest, UnitsRoundTrip) {
    FontDescription symbol;
    symbol.charSet = kSymbolCharSet;
    struct Case {
        char16_t unit;
        const FontDescription* font;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {u'A', nullptr, {0x41}},
        {u'\t', nullptr, {0x09}},
        {u'ｱ', nullptr, {0xB1}},
        {u'あ', nullptr, {0x82, 0xA0}},
        {u'漢', nullptr, {0x8A, 0xBF}},
        {0xE000, nullptr, {0xF0, 0x40}},        // first user-defined character
        {0xE841, nullptr, {0x1C, '"', 0x41}},  // half-width external character
        {0xE950, nullptr, {0xFD, 0x50}},        // line-code range
        {0xF041, &symbol, {0x41}},              // a symbol font keeps its bytes
        {u'A', &symbol, {0x1C, '.', 0x41}},     // and takes ASCII by its escape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_EQ(Encode(c.unit, c.font), c.bytes);
        EXPECT_EQ(Decode(c.bytes, c.font), c.unit);
    }
}

TEST(StoredCharTest, UnitsWithoutStoredForm) {
    for (const char16_t unit : {char16_t{0}, char16_t{0x0A}, char16_t{0x1C}, char16_t{0xD800}, char16_t{0x4E02}}) {
        SCOPED_TRACE(static_cast<int>(unit));
        EXPECT_TRUE(Encode(unit).empty());
    }
}

TEST(StoredCharTest, BadBytesGiveNoUnit) {
    const std::vector<uint8_t> cases[] = {
        {0x82, 0x7F},          // invalid trail byte
        {0x41, 0x41},          // no lead byte
        {0x0A},                // control byte
        {0x1C, '.', 0x0A},     // escape of a control byte
        {0x1C, 0x10, 0x41},    // unknown escape kind
        {0x1C, 0x82, 0x7F},    // escape of an invalid double byte
        {0x1C, '"'},           // short escape
        {},
        {0x1C, 0x82, 0xA0, 0x00},
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(Decode(bytes), std::nullopt);
    }
    const auto ascii = DecodeSpecialStoredChar(std::vector<uint8_t>{0x1C, '.', '~'}, nullptr);
    ASSERT_TRUE(ascii);
    EXPECT_EQ(ascii->unit, u'~');
    // A malformed double byte read as a special character is one substitute mark.
    const auto malformed = DecodeSpecialStoredChar(std::vector<uint8_t>{0x82, 0x3F}, nullptr);
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->unit, 0x3013);
    EXPECT_FALSE(DecodeSpecialStoredChar(std::vector<uint8_t>{0x41, 0x41}, nullptr));
}

TEST(StoredCharTest, DoubleWidthUnits) {
    FontDescription symbol;
    symbol.charSet = kSymbolCharSet;
    EXPECT_TRUE(IsDoubleWidthUnit(u'あ', nullptr));
    EXPECT_TRUE(IsDoubleWidthUnit(0x3000, nullptr));
    EXPECT_FALSE(IsDoubleWidthUnit(u'A', nullptr));
    EXPECT_FALSE(IsDoubleWidthUnit(u'ｱ', nullptr));
    EXPECT_FALSE(IsDoubleWidthUnit(0xE841, nullptr));
    EXPECT_FALSE(IsDoubleWidthUnit(0xF041, &symbol));
}

}  // namespace
}  // namespace plat
