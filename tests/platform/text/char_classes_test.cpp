/*
 * Checks how single UTF-16 units are classified and how characters change between half and full
 * width. Both tests run through tables of cases: the first puts three independent questions to
 * each unit, the second converts short strings and then asks whether a unit has a form of the
 * other width at all.
 */
#include "platform/text/char_classes.h"

#include <gtest/gtest.h>

#include <string>

namespace plat {
namespace {

TEST(CharClassesTest, ClassWordKanaAndSymbols) {
    struct Case {
        char16_t unit;
        uint32_t classWord;
        bool kana;
        bool symbol;
    };
    // The class word alone does not settle the other two answers: hiragana, kanji, symbols and the
    // space share the value 0, yet hiragana counts as kana. U+30FB sits among the katakana codes
    // but is a symbol, not kana.
    const Case cases[] = {
        {u'7', char_class::kHalfDigit, false, false},
        {0xFF17, char_class::kFullDigit, false, false},
        {u'Q', char_class::kHalfUpper, false, false},
        {u'q', char_class::kHalfLower, false, false},
        {0xFF31, char_class::kFullUpper, false, false},
        {0xFF51, char_class::kFullLower, false, false},
        {0x30AC, char_class::kKatakana, true, false},   // ガ
        {0x30FC, char_class::kKatakana, true, false},   // the prolonged sound mark
        {0xFF76, char_class::kHalfKatakana, true, false},
        {0xFF9E, char_class::kHalfKatakana, true, false},  // the half-width voiced mark
        {0x3042, 0, true, false},                          // あ
        {0x6F22, 0, false, false},                         // 漢
        {u'(', 0, false, true},
        {0x203B, 0, false, true},                          // ※
        {0x3001, 0, false, true},
        {0xFF08, 0, false, true},
        {0xFF62, 0, false, true},                          // the half-width corner bracket
        {0x30FB, 0, false, true},
        {u' ', 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharClassOf(c.unit), c.classWord) << std::hex << static_cast<int>(c.unit);
        EXPECT_EQ(IsKana(c.unit), c.kana) << std::hex << static_cast<int>(c.unit);
        EXPECT_EQ(IsSymbol(c.unit), c.symbol) << std::hex << static_cast<int>(c.unit);
    }
}

TEST(CharClassesTest, WidthConversionAndOtherWidthForms) {
    struct Case {
        std::u16string character;
        uint32_t target;
        std::u16string expected;
    };
    // Characters already in the target width, or without a form in it, come back unchanged. An
    // unknown target such as 3 gives an empty result.
    const Case cases[] = {
        {u"A", width_target::kFullWidth, u"\uFF21"},
        {u"\uFF21", width_target::kHalfWidth, u"A"},
        {u" ", width_target::kFullWidth, u"\u3000"},
        {u"\u30AC", width_target::kHalfWidth, u"\uFF76\uFF9E"},  // a voiced katakana splits
        {u"\uFF76\uFF9E", width_target::kFullWidth, u"\u30AC"},  // and joins again
        {u"\uFF76\uFF9E", width_target::kHalfWidth, u"\uFF76\uFF9E"},
        {u"\u6F22", width_target::kHalfWidth, u"\u6F22"},
        {u"\u203B", width_target::kFullWidth, u"\u203B"},
        {u"A", 3, u""},
        {u"", width_target::kFullWidth, u""},
    };
    for (const Case& c : cases) {
        char16_t out[kMaxWidthUnits] = {};
        const size_t n = ConvertWidth(c.character, c.target, out);
        // The result is read by its returned length, since one character may become two units, as
        // U+30AC does.
        EXPECT_EQ(std::u16string(out, n), c.expected);
    }
    EXPECT_TRUE(HasOtherWidthForm(u'!'));
    EXPECT_TRUE(HasOtherWidthForm(0xFF01));
    // A katakana counts even though its half-width form takes two units.
    EXPECT_TRUE(HasOtherWidthForm(0x30AC));
    EXPECT_FALSE(HasOtherWidthForm(0x203B));
    EXPECT_FALSE(HasOtherWidthForm(0x6F22));
}

}  // namespace
}  // namespace plat
