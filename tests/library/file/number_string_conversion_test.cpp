// Single decimal digits turned into kanji numerals and back, by mode.
#include <gtest/gtest.h>

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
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

TEST(NumberStringConversionTest, WidthConversionByClassIsNotBuilt) {
    for (const int32_t mode : {6, 7, 0x10006, 0x40007}) {
        EXPECT_THROW(Call(u"ABC", mode), kelto::CMacroException) << mode;
        kelto::ResetMacroError();
    }
}

}  // namespace
}  // namespace klib
