// Number formats between an edit text with underlines and the plain format string, the kind
// characters inserted at the caret, and the leader kinds' two numberings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/commands/attributed_format.h"
#include "library/commands/attributed_format_procedures.h"
#include "library/commands/leader_kinds.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"
#include "tests/library/commands/edit_text_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using test::CEditTextFixture;

// A text written with its underlined units in brackets ("第[1]章") as the text and its flags.
AttributedText Marked(std::u16string_view marked) {
    AttributedText result;
    for (size_t i = 0; i < marked.size(); ++i) {
        const bool underlined = marked[i] == u'[' && i + 2 < marked.size() && marked[i + 2] == u']';
        result.text += underlined ? marked[i + 1] : marked[i];
        result.underlined.push_back(underlined);
        if (underlined) i += 2;
    }
    return result;
}

std::string Utf8(std::u16string_view text) { return plat::Utf16ToUtf8(text); }

TEST(AttributedFormatTest, ControlTextReadsAsFormat) {
    struct Case {
        const char16_t* marked;
        bool valid;
        const char16_t* format;  // what is written, up to the fault for an invalid text
    };
    const Case cases[] = {
        {u"第[1]章", true, u"第%1章"},
        {u"[{][2][}][1]", true, u"%{2}1"},
        {u"100%", true, u"100\\%"},
        {u"a\\b", true, u"a\\\\b"},
        {u"[Ⅰ]-[a]/[あ]", true, u"%Ⅰ-%a/%あ"},
        {u"[{][1][4][}][一]章", true, u"%{14}一章"},
        {u"", true, u""},
        // Groups out of range, unfinished, at the end, not followed by a kind, or repeated.
        {u"[{][1][5][}][1]", false, u"%{15"},
        {u"[{][0][}][1]", false, u"%{0"},
        {u"[{][}][1]", false, u"%{"},
        {u"[{][2][}]", false, u"%{2"},
        {u"[{][2]}[1]", false, u"%{2"},
        {u"[{][2][}]x", false, u"%{2}"},
        {u"[{][2][}][{][3][}][1]", false, u"%{2}"},
        {u"[{][9][9][9][9][9][9][9][9][9][9][9][}][1]", false, u"%{99999999999"},
        // Underlined characters that are no kind, and a closing brace with no group.
        {u"第[2]章", false, u"第"},
        {u"x[}][1]", false, u"x"},
    };
    for (const Case& c : cases) {
        const AttributedText text = Marked(c.marked);
        const FormatReading reading = FormatOfAttributedText(text.text, text.underlined);
        EXPECT_EQ(reading.valid, c.valid) << Utf8(c.marked);
        EXPECT_EQ(reading.format, c.format) << Utf8(c.marked);
    }
    // After a kind a new group may follow.
    const AttributedText twice = Marked(u"[{][2][}][1]-[{][3][}][a]");
    EXPECT_EQ(FormatOfAttributedText(twice.text, twice.underlined).format, u"%{2}1-%{3}a");
}

TEST(AttributedFormatTest, FormatSetsTextAndUnderlines) {
    struct Case {
        const char16_t* format;
        bool allowGroup;
        const char16_t* marked;  // nullptr: refused
    };
    const Case cases[] = {
        {u"第%1章", true, u"第[1]章"},
        {u"100\\%", false, u"100%"},
        {u"\\\\%x", false, u"\\[x]"},
        {u"%{2}1", true, u"[{][2][}][1]"},
        {u"%{2}%1", true, u"[{][2][}][1]"},
        {u"%{2}1", false, u"[{]2}1"},
        {u"", true, nullptr},
        {u"abc%", true, nullptr},
        {u"abc\\", true, nullptr},
        {u"%{3}", true, nullptr},
        {u"%{3}%", true, nullptr},
        {u"%{3}x", true, nullptr},
        {u"%{15}1", true, nullptr},
        {u"%{0}1", true, nullptr},
        {u"%{}1", true, nullptr},
        {u"%{1x}1", true, nullptr},
        {u"%{99999999999999999999}1", true, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<AttributedText> text = AttributedTextOfFormat(c.format, c.allowGroup);
        ASSERT_EQ(text.has_value(), c.marked != nullptr) << Utf8(c.format);
        if (!text) continue;
        const AttributedText expected = Marked(c.marked);
        EXPECT_EQ(text->text, expected.text) << Utf8(c.format);
        EXPECT_EQ(text->underlined, expected.underlined) << Utf8(c.format);
        // What is set reads back as a valid format that sets the same text.
        const FormatReading back = FormatOfAttributedText(text->text, text->underlined);
        if (back.valid) EXPECT_EQ(AttributedTextOfFormat(back.format, c.allowGroup)->text, text->text) << Utf8(c.format);
    }
}

class AttributedFormatControlTest : public ::testing::Test {
protected:
    CEditTextFixture* control_ = new CEditTextFixture;
    plat::ComPtr<kelto::CDispatchPart> part_ = kelto::AdoptDispatch(control_);

    // The procedure's answer as a truth value.
    bool Call(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), std::vector<CMacroArgSpec> specs) {
        kelto::CMacroArgs args(static_cast<uint16_t>(specs.size()));
        std::vector<const CMacroArgSpec*> pointers;
        for (const CMacroArgSpec& spec : specs) pointers.push_back(&spec);
        args.SetFromSpecs(pointers);
        CMacroValue result;
        procedure(args, result);
        return result.ToBool();
    }
};

TEST_F(AttributedFormatControlTest, SetThenGetThroughTheControl) {
    bool set = Call(&SetStringWithAttrProcedure, {CMacroArgSpec().SetObject(part_.Get()), CMacroArgSpec().SetWide(u"第%{2}1章 100\\%"),
                                                         CMacroArgSpec().SetBool(-1)});
    EXPECT_TRUE(set);
    EXPECT_EQ(control_->Marked(), u"第[{][2][}][1]章 100%");

    CMacroValue format;
    SetTextValue(format, u"old");
    const bool got = Call(&GetStringWithAttrProcedure, {CMacroArgSpec().SetObject(part_.Get()), CMacroArgSpec(),
                                                               CMacroArgSpec().SetValueRef(&format), CMacroArgSpec()});
    EXPECT_TRUE(got);
    EXPECT_EQ(TextOf(format), u"第%{2}1章 100\\%");

    // A refused format leaves the control as it was.
    set = Call(&SetStringWithAttrProcedure,
               {CMacroArgSpec().SetObject(part_.Get()), CMacroArgSpec().SetWide(u"%{15}1"), CMacroArgSpec().SetBool(-1)});
    EXPECT_FALSE(set);
    EXPECT_EQ(control_->textPuts, 1);

    // An invalid text answers false with what was read before the fault.
    control_->underlined[1] = false;
    EXPECT_FALSE(Call(&GetStringWithAttrProcedure,
                      {CMacroArgSpec().SetObject(part_.Get()), CMacroArgSpec(), CMacroArgSpec().SetValueRef(&format), CMacroArgSpec()}));
    EXPECT_EQ(TextOf(format), u"第{");
}

TEST_F(AttributedFormatControlTest, NumeralKindInsertedUnderlinedAtTheCaret) {
    const std::pair<int32_t, const char16_t*> cases[] = {{1, u"第[1]章"}, {12, u"第[ｲ]章"}, {4, u"第[①]章"}, {13, u"第[1]章"}, {0, u"第[1]章"}};
    for (const auto& [index, marked] : cases) {
        control_->text = u"第章";
        control_->underlined.assign(2, false);
        control_->caret = 1;
        Call(&InsertNumeralKindProcedure, {CMacroArgSpec().SetObject(part_.Get()), CMacroArgSpec().SetLong(index)});
        EXPECT_EQ(control_->Marked(), marked) << index;
    }
}

TEST(LeaderKindTest, BothNumberings) {
    const std::pair<int32_t, int32_t> kinds[] = {{1, 0}, {2, 100}, {4, 102}, {5, 1}, {19, 15}, {20, 200}, {21, 0}, {-3, 0}};
    for (const auto& [kind, lineType] : kinds) EXPECT_EQ(ConvertLeaderKind(kind), lineType) << kind;
    const std::pair<int32_t, int32_t> types[] = {{0, 1}, {1, 5}, {99, 103}, {100, 2}, {199, 101}, {200, 20}, {201, 1}, {-1, 1}};
    for (const auto& [lineType, kind] : types) EXPECT_EQ(ConvertLeaderLineType(lineType), kind) << lineType;
}

}  // namespace
}  // namespace klib
