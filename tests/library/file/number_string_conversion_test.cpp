// Single decimal digits turned into kanji numerals and back, and character widths by class, by
// mode.
#include <gtest/gtest.h>

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/number_string_conversion.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

struct Converted {
    std::u16string text;
    int32_t status;
};

Converted Call(std::u16string_view text, int32_t mode) {
    kelto::CMacroArgs args(2);
    SetTextValue(*args.GetItemAt(0), text);
    args.GetItemAt(1)->SetLong(mode);
    CMacroValue result;
    ConvertStringProcedure(args, result);
    return {TextOf(*result.GetArray()->Find(MacroArray::Key{1})), result.GetArray()->Find(MacroArray::Key{2})->ToLong()};
}

TEST(NumberStringConversionTest, DigitsByMode) {
    struct Case {
        const char16_t* text;
        int32_t mode;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"2024", 1, u"二〇二四"},
        {u"2024", 2, u"2024"},                      // ASCII digits are not full-width ones
        {u"１９９", 1, u"１９９"},
        {u"１９９", 2, u"一九九"},
        {u"a1１b", 3, u"a一一b"},
        {u"〇九", 4, u"09"},
        {u"〇九", 5, u"０９"},
        {u"十二", 4, u"十2"},                       // no place values: only single digits
        {u"第三章 7", 4, u"第3章 7"},
        {u"2024", 0, u""},
        {u"2024", 8, u""},
        {u"2024", 0x10001, u"二〇二四"},            // the high word is options of modes 6 and 7
        {u"", 1, u""},
    };
    for (const Case& c : cases) {
        const Converted converted = Call(c.text, c.mode);
        EXPECT_EQ(converted.text, c.expected) << c.mode;
        EXPECT_EQ(converted.status, 0) << c.mode;
    }
}

TEST(NumberStringConversionTest, ALongTextConvertsAsOnePiece) {
    std::u16string text, expected;
    for (int i = 0; i < 300; ++i) {
        text += static_cast<char16_t>(u'0' + i % 10);
        expected += ConvertNumberString(std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), 1);
    }
    EXPECT_EQ(Call(text, 1).text, expected);
    EXPECT_EQ(Call(Call(text, 1).text, 4).text, text);
}

TEST(NumberStringConversionTest, WidthsByClassAndEnabledRules) {
    struct Case {
        const char16_t* text;
        int32_t mode;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"ＡＢｃ１２", 6 | 0x100000, u"ABc１２"},
        {u"ＡＢｃ１２", 6 | 0x110000, u"ABc12"},
        {u"がっこう", 6 | 0x20000, u"ｶﾞｯｺｳ"},        // hiragana through katakana
        {u"ガッコウヴ", 6 | 0x40000, u"ｶﾞｯｺｳｳﾞ"},
        {u"ガッコウ", 6 | 0x20000, u"ガッコウ"},      // the hiragana rule leaves katakana
        {u"ゐヰ", 6 | 0x60000, u"ゐヰ"},               // no half-width form
        {u"「テスト」、。　！", 6 | 0x80000, u"｢テスト｣､｡ !"},
        {u"ｶﾞｯｺｳ", 7 | 0x40000, u"ガッコウ"},
        {u"ﾊﾟﾝﾎﾟ", 7 | 0x40000, u"パンポ"},
        {u"ﾞｱﾞ", 7 | 0x40000, u"゛ア゛"},             // a mark the kana does not take stays
        {u"AB cd 12!", 7 | 0x100000, u"ＡＢ ｃｄ 12!"},
        {u"AB cd 12!", 7 | 0x90000, u"AB　cd　１２！"},
        {u"｢ｱ｣", 7 | 0x80000, u"「ｱ」"},
        {u"ＡＢ ｶﾞ", 6, u"ＡＢ ｶﾞ"},                  // no rule enabled
        {u"AB ｶﾞ", 7, u"AB ｶﾞ"},
        {u"漢字\xD840\xDC0B", 7 | 0x1F0000, u"漢字\xD840\xDC0B"},
    };
    for (const Case& c : cases) {
        const Converted converted = Call(c.text, c.mode);
        EXPECT_EQ(converted.text, c.expected) << std::hex << c.mode;
        EXPECT_EQ(converted.status, 0);
    }
}

TEST(NumberStringConversionTest, ASoundMarkAfterAChunkStaysWithItsKana) {
    // The 256th unit is a sound mark: the first chunk takes it along with the kana before it.
    const std::u16string text = std::u16string(254, u'x') + u"ｶﾞｷﾞ";
    EXPECT_EQ(Call(text, 7 | 0x40000).text, std::u16string(254, u'x') + u"ガギ");
    // A longer text converts the same as its pieces.
    std::u16string longText, expected;
    for (int i = 0; i < 200; ++i) {
        longText += u"ﾊﾟ";
        expected += u"パ";
    }
    EXPECT_EQ(Call(longText, 7 | 0x40000).text, expected);
    EXPECT_EQ(Call(expected, 6 | 0x40000).text, longText);
}

}  // namespace
}  // namespace klib
