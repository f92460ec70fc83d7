#include "platform/text/text_code_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace plat {
namespace {

using namespace std::string_view_literals;

TEST(TextCodeSetTest, NamesAreTheLibrarysWithoutRegardToCase) {
    EXPECT_EQ(TextCodeSetNamed(u"utf-8"), TextCodeSet::kUtf8);
    EXPECT_EQ(TextCodeSetNamed(u"Jis"), TextCodeSet::kJis);
    EXPECT_EQ(TextCodeSetNamed(u"ShiftJIS"), TextCodeSet::kShiftJis);
    EXPECT_EQ(TextCodeSetNamed(u"Through"), std::nullopt);
    EXPECT_EQ(TextCodeSetNamed(u""), std::nullopt);
}

// Each code set's bytes of the same text, marks left out; damaged bytes become U+FFFD one byte
// at a time, and the text after them is still read.
TEST(TextCodeSetTest, DecodesEachCodeSetAndReplacesWhatIsDamaged) {
    struct Case {
        TextCodeSet codeSet;
        std::string_view bytes;
        std::u16string_view text;
    };
    // Literals are split where a hex escape would take the letter after it.
    const Case cases[] = {
        {TextCodeSet::kUtf8, "\xEF\xBB\xBF\xE6\x96\x87" "a"sv, u"文a"},
        {TextCodeSet::kUtf8, "\xE6\x96" "a\xFF"sv, u"\uFFFD\uFFFDa\uFFFD"},
        {TextCodeSet::kEuc, "\xCA\xB8\x8E\xB6" "a"sv, u"文ｶa"},
        {TextCodeSet::kEuc, "\xCA"sv, u"\uFFFD"},
        {TextCodeSet::kJis, "\x1B$BJ8\x1B(B a\x1B(I6\x1B(B"sv, u"文 aｶ"},
        {TextCodeSet::kUnicode, "\x87\x65" "a\x00"sv, u"文a"},
        {TextCodeSet::kUnicode, "\xFF\xFE\x87\x65"sv, u"文"},
        {TextCodeSet::kUnicode, "\xFE\xFF\x65\x87" "a"sv, u"文\uFFFD"},
        {TextCodeSet::kShiftJis, "\x95\xB6\x81"sv, u"文\uFFFD"},
        {TextCodeSet::kEuc, ""sv, u""},
    };
    for (const Case& c : cases) {
        const std::optional<std::u16string> text = DecodeTextCodeSet(c.codeSet, c.bytes);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text) << static_cast<int>(c.codeSet) << " " << c.bytes;
    }
}

}  // namespace
}  // namespace plat
