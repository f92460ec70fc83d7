// IEdit's pastes, called by name on the assembled control as a host calls them: with a
// clipboard that holds nothing they can paste, and with text copied from another control.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "platform/win/clipboard.h"
#include "tests/control/deliverable/hosted_control_fixture.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/styles/font_table_fixture.h"

namespace vlk {
namespace {

constexpr uint32_t kOemText = 7;

class EditPasteTest : public HostedControlTest {
protected:
    void SetUp() override { Open(u"本文の一行目"); }
    void TearDown() override { PutOnClipboard({}); }

    // The clipboard emptied, then holding each of `formats` (with a line of text).
    static void PutOnClipboard(const std::vector<uint32_t>& formats) {
        ASSERT_TRUE(plat::win::OpenClipboard(0));
        bool put = plat::win::EmptyClipboard();
        for (const uint32_t format : formats) put = put && plat::win::SetClipboardData(format, {'a', 'b', 0});
        static_cast<void>(plat::win::CloseClipboard());  // opened just above
        ASSERT_TRUE(put);
    }
};

// Pasting nothing succeeds (0) and leaves the document, the caret, the undo steps and Saved as
// they were; Paste and xvlReplacePaste alike, over no selection and over the whole text.
TEST_F(EditPasteTest, NothingToPasteAnswersZeroAndChangesNothing) {
    for (const std::vector<uint32_t>& formats : {std::vector<uint32_t>{}, std::vector<uint32_t>{kOemText}}) {
        PutOnClipboard(formats);
        for (const char16_t* member : {u"Paste", u"xvlReplacePaste"}) {
            for (const bool selected : {false, true}) {
                SCOPED_TRACE(testing::Message() << formats.size() << " formats, " << (selected ? "selected " : "")
                                                << static_cast<char>(member[0]));
                kelto::CMacroArgs none(0);
                kelto::CMacroValue result;
                if (selected) {
                    ASSERT_FALSE(Call(*edit_, u"SelectAll", kelto::invoke_flag::kMethod, none, result));
                }
                const ControlState before = State();
                ASSERT_FALSE(Call(*edit_, member, kelto::invoke_flag::kMethod, none, result).has_value());
                EXPECT_EQ(result.GetType(), kelto::macro_type::kLong);
                EXPECT_EQ(result.ToLong(), 0);
                EXPECT_EQ(State(), before);
            }
        }
    }
}

// A paragraph pasted from another document keeps its paragraph style, and with it the style's
// font, even where the target has another style under the same id: the paragraph's attribute
// block names the target's id of the style that came with the copy.
TEST_F(EditPasteTest, APastedParagraphKeepsItsStyleAndTheStylesFont) {
    // The id of the face in the control's font table, added when new.
    const auto addFont = [](CVireonControl& control, const char16_t* face) {
        CFontDescription description = font_test::RequestedFont(face);
        int16_t id = CFontTable::kNoFont;
        EXPECT_TRUE(GetDocumentModel(control)->GetFontTable()->FindOrAddFont(id, description));
        return id;
    };
    // A listed style of the name in the control's sheet, with the face in every font slot.
    const auto addStyle = [&addFont](CVireonControl& control, const char16_t* name, const char16_t* face) {
        const int16_t font = addFont(control, face);
        CTextLayoutStyle record{};
        ResetTextLayoutStyle(record);
        record.Kind = CTextLayoutStyle::kListedStyle;
        for (int16_t& id : record.FontIds) id = font;
        CLayoutStyleSheet& sheet = *GetDocumentModel(control)->GetStyleSheet();
        ASSERT_EQ(sheet.AddTextStyle(record, name, nullptr, CLayoutStyleSheet::kAnyStyleId), 0);
    };
    const auto call = [](kelto::CDispatchPart& object, const char16_t* name, uint32_t flags,
                         std::initializer_list<kelto::CMacroArgSpec> arguments) {
        const auto frame = test::MakeFrame(arguments);
        kelto::CMacroValue result;
        EXPECT_EQ(Call(object, name, flags, *frame, result), std::nullopt) << "member raised an error";
        kelto::CMacroString text;
        result.ToString(text);
        return std::u16string(text.View());
    };
    using kelto::invoke_flag::kMethod;
    using kelto::invoke_flag::kPropertyGet;
    using kelto::invoke_flag::kPropertyPut;

    // The source: a paragraph of the style "見出し" in IPAGothic, its characters without fonts
    // of their own, copied whole.
    addStyle(control_, u"見出し", u"IPAGothic");
    ListWholeText();
    call(*charStyle_, u"FontName", kPropertyPut, {test::Long(2), test::Bool(true)});
    call(*paraStyle_, u"StyleFormatName", kPropertyPut, {test::Text(u"見出し")});
    ASSERT_EQ(call(*charStyle_, u"FontName", kPropertyGet, {test::Long(3)}), u"IPAGothic");
    ASSERT_EQ(call(*range_, u"Copy", kMethod, {}), u"0");

    // The target knows other fonts first and has a style of its own under the source's style id.
    CVireonControl target;
    CreateWindow(target);
    for (const char16_t* face : {u"IPAPMincho", u"IPAPGothic"}) static_cast<void>(addFont(target, face));
    addStyle(target, u"本文", u"IPAMincho");
    kelto::CDispatchPart* document = DispatchOf(*target.GetKeltoObject(), u"Document");
    ASSERT_NE(document, nullptr);
    kelto::CDispatchPart* edit = DispatchOf(*document, u"Edit");
    kelto::CDispatchPart* paragraph = DispatchOf(*document, u"CurrentParagraph");
    kelto::CDispatchPart* character = DispatchOf(*document, u"CurrentCharacter");
    ASSERT_TRUE(edit != nullptr && paragraph != nullptr && character != nullptr);
    ASSERT_EQ(call(*edit, u"Paste", kMethod, {}), u"0");
    call(*DispatchOf(*document, u"Cursor"), u"JumpStart", kMethod, {});
    EXPECT_EQ(call(*DispatchOf(*character, u"Style"), u"FontName", kPropertyGet, {test::Long(3)}), u"IPAGothic");
    EXPECT_EQ(call(*DispatchOf(*paragraph, u"Style"), u"StyleFormatName", kPropertyGet, {}), u"見出し");
}

}  // namespace
}  // namespace vlk
