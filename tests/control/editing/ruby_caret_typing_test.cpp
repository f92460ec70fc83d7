// Typing at the caret standing before a ruby: the text goes in before the ruby's field and the
// ruby's base stays as it was, with the ruby made in place and with the text laid out afresh.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/editing/para_cursor.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

constexpr int32_t kLeft = 2;
constexpr int32_t kRight = 3;
constexpr uint16_t kRubyKind = 5;
constexpr uint32_t kRubyAttributes = 0x2000205;
constexpr uint16_t kBaseValue = 1;
constexpr uint16_t kReadingValue = 0x80;

class RubyCaretTypingTest : public CaretMoveFixture {
protected:
    std::u16string BodyUnits() {
        std::u16string units(static_cast<size_t>(Body()->GetCount() - 1), u'\0');
        if (!units.empty()) static_cast<void>(Body()->GetChars(0, static_cast<int32_t>(units.size()), units.data()));
        return units;
    }
    // The text with a ruby "かんじ" over "漢字" at base, the caret at the text's start.
    void LoadWithRuby(const std::u16string& text, int32_t base) {
        Load(text);
        CParaCursor& cursor = Caret().GetCursor();
        ASSERT_GT(cursor.WrapInFieldWithParam(base, 2, kRubyKind, 0, kRubyAttributes, nullptr, 0, 0, kBaseValue, 1,
                                              kReadingValue, u"かんじ", true),
                  0);
        StartCaret();
    }
    // The shown text of the field's parameter with the key.
    std::u16string ParamText(int32_t field, int32_t key) {
        char16_t buffer[16] = {};
        const int32_t n = Caret().GetCursor().GetFieldParamText(field, key, buffer, 16);
        return n > 0 ? std::u16string(buffer, static_cast<size_t>(n)) : std::u16string();
    }
};

TEST_F(RubyCaretTypingTest, TextTypedBeforeARubyGoesBeforeItsFieldAndLeavesItsBase) {
    struct Case {
        const char16_t* text;
        int32_t base;
    };
    const Case cases[] = {{u"あ漢字い", 1}, {u"漢字い", 0}};
    for (const Case& c : cases) {
        for (const bool reloaded : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "ruby at " << c.base << (reloaded ? " after a load" : ""));
            LoadWithRuby(c.text, c.base);
            if (reloaded) Load(BodyUnits());
            ASSERT_EQ(ParamText(c.base, 1), u"かんじ");
            // Right steps over the ruby as one unit, Left comes back to stand before it.
            for (int32_t i = 0; i <= c.base; ++i) ASSERT_EQ(Caret().Move(kRight, CEditCaret::kSelectPlain), 1);
            ASSERT_EQ(Caret().Move(kLeft, CEditCaret::kSelectPlain), 1);
            EXPECT_EQ(Caret().GetCharIndex(), c.base);
            ASSERT_EQ(edit_->InsertString(u"X"), 0);
            EXPECT_EQ(BodyUnits().substr(0, static_cast<size_t>(c.base) + 1),
                      std::u16string(c.text).substr(0, static_cast<size_t>(c.base)) + u"X");
            EXPECT_EQ(ParamText(c.base + 1, 0), u"漢字");
            EXPECT_EQ(ParamText(c.base + 1, 1), u"かんじ");
            EXPECT_EQ(Caret().GetCharIndex(), c.base + 1);
        }
    }
}

}  // namespace
}  // namespace vlk::testing
