// The presentation object's hyperlink, memo-field and document-button objects by member name:
// when IPresent hands them out, and their members read and written through the items' handlers.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/runtime/macro_error.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/fieldhandlers/document_button_handler.h"
#include "control/fieldhandlers/memo_field.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/link_records.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/current_object_fixture.h"

namespace vlk::testing {
namespace {

using test::Bool;
using test::Double;
using test::Long;
using test::Short;

// Inserts links, memo fields and buttons through the members of the Edit object, fetches the
// matching object from the presentation object and checks its reads, puts and undo steps against
// the text or the frame record. What an object addresses depends on where it came from: a
// hyperlink object taken at the caret works on whatever is at the caret when it is called, while
// one taken from a selected frame stays with that frame. The tests therefore move the caret
// between fetching an object and using it.
class PresentLinkObjectsTest : public CurrentObjectFixture {
protected:
    // Fetches the Edit object anew for each call and keeps it in edit_ while the method runs. The
    // returned reference is to result_, which the next Run clears, so it has to be read before
    // then.
    kelto::CMacroValue& Run(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments) {
        edit_.Clear();
        Call(document_->DispatchPart(), u"Edit", kGet, {}, edit_);
        result_.Clear();
        Call(*PartOf(edit_), name, kMethod, arguments, result_);
        return result_;
    }
    // The caret right behind the field of the kind in the body.
    void CaretBehind(uint16_t kind) {
        CTextFieldAccess fields(Body(), nullptr);
        int32_t pos = 0;
        // The search moves pos to the field it finds. A failed assertion leaves only this helper,
        // not the calling test, and the caret then stays where it was.
        ASSERT_NE(fields.FindFieldOfKind(pos, -1, kind), 0);
        PlaceCaret(fields.SkipFieldAndParams(pos));
    }

    kelto::CMacroValue edit_;
    kelto::CMacroValue result_;
};

TEST_F(PresentLinkObjectsTest, EachObjectIsHandedOutOnlyWhereItsItemIsTheInnermostField) {
    struct Case {
        uint16_t kind;
        const char16_t* property;
    };
    const char16_t* properties[] = {u"Hyperlink", u"MemoField", u"DocumentButton"};
    // Each round rebuilds the body with a single field of one kind over "xy", placed between a and
    // b.
    for (const Case& c : {Case{72, u"Hyperlink"}, Case{70, u"MemoField"}, Case{34, u"DocumentButton"}}) {
        SCOPED_TRACE(plat::Utf16ToUtf8(c.property));
        SetBodyText(u"ab");
        ASSERT_GT(AddField(1, c.kind, u"xy", 0x200, {1, 0}), 0);
        PlaceCaret(1);
        kelto::CMacroValue holder, again;
        for (const char16_t* property : properties) {
            // All three members are asked at the same caret, so a member that answers for a field
            // of another kind fails as well.
            EXPECT_EQ(ObjectOf(Present(), property, holder) != nullptr, std::u16string_view(property) == c.property)
                << plat::Utf16ToUtf8(property);
        }
        kelto::CDispatchPart* first = ObjectOf(Present(), c.property, holder);
        // The first object is still held by holder while the second goes into again; if it had
        // been released, the new one could get the same address and the comparison would mean
        // nothing.
        EXPECT_NE(first, ObjectOf(Present(), c.property, again)) << "a new object at each read";
        // Position 0 lies before the field, so even the matching member has nothing to hand out.
        PlaceCaret(0);
        EXPECT_EQ(ObjectOf(Present(), c.property, again), nullptr);
    }
}

TEST_F(PresentLinkObjectsTest, TheHyperlinkAtTheCaretIsReadAndWrittenTextByText) {
    SetBodyText(u"ab");
    PlaceCaret(1);
    // The arguments are caption, address and sub-address, in that order.
    Run(u"InsertHyperlink", {test::Text(u"リンク"), test::Text(u"http://example.com/"), test::Text(u"top")});
    CaretBehind(72);
    kelto::CMacroValue holder, status;
    kelto::CDispatchPart* link = ObjectOf(Present(), u"Hyperlink", holder);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(Text(*link, u"Caption"), u"リンク");
    EXPECT_EQ(Text(*link, u"Address"), u"http://example.com/");
    EXPECT_EQ(Text(*link, u"SubAddress"), u"top");
    Call(*link, u"LinkStatus", kGet, {}, status);
    EXPECT_EQ(status.GetType(), kelto::macro_type::kBool);
    EXPECT_FALSE(status.ToBool()) << "the address table marks no address";

    const int32_t steps = UndoSteps();
    Put(*link, u"Address", test::Text(u"http://example.net/"));
    // One put is one undo step, although the hyperlink holds three texts.
    EXPECT_EQ(UndoSteps(), steps + 1);
    Put(*link, u"Caption", test::Text(u"先"));
    // The caption put must not bring back the old address or drop the sub-address: a put changes
    // one text and keeps the other two.
    EXPECT_EQ(Text(*link, u"Address"), u"http://example.net/");
    EXPECT_EQ(Text(*link, u"Caption"), u"先");
    EXPECT_EQ(Text(*link, u"SubAddress"), u"top");
    EXPECT_EQ(ShownText(), u"a先b");
    // Takes back the caption put alone, as it was the last step.
    Undo();
    EXPECT_EQ(ShownText(), u"aリンクb");

    // Away from the hyperlink nothing reads and nothing is written.
    PlaceCaret(0);
    status.Clear();
    Call(*link, u"Address", kGet, {}, status);
    EXPECT_TRUE(kelto::IsEmptyValue(status));
    // Compared after the put, which must neither change the text nor throw when the caret is away
    // from the link.
    const std::u16string text = BodyText();
    Put(*link, u"Address", test::Text(u"x"));
    EXPECT_EQ(BodyText(), text);
}

TEST_F(PresentLinkObjectsTest, AFramesHyperlinkObjectKeepsAddressingItsFrame) {
    SetBodyText(u"ab");
    CDocumentModel& model = *GetDocumentModel(Control());
    CDocFrameTable& frames = *model.GetFrameTable();
    // The table takes over the frame; from here on the test reaches it only by its index, which is
    // negative when registering fails.
    const int32_t frame = frames.RegisterFrame(std::make_unique<CEmbedDocFrame>());
    ASSERT_GE(frame, 0);
    // Filled directly, without a put, so the test adds no undo steps of its own before it counts
    // them.
    CHyperlinkRecord& record = *frames.GetHyperlinkRecord(frame);
    ASSERT_EQ(record.Address.Set(u"http://frame/"), 1);
    ASSERT_EQ(record.Caption.Set(u"枠"), 1);
    kelto::CMacroValue holder, none;
    PlaceCaret(1);
    EXPECT_EQ(ObjectOf(Present(), u"Hyperlink", none), nullptr) << "nothing selected, no link at the caret";
    ASSERT_EQ(model.GetFrameController()->GetFrameSelection().Add(frame), 1);
    kelto::CDispatchPart* link = ObjectOf(Present(), u"Hyperlink", holder);
    ASSERT_NE(link, nullptr);
    // Selection and caret are both moved off before reading, so the answers can only come from the
    // frame the object remembered.
    ASSERT_EQ(model.GetFrameController()->GetFrameSelection().Remove(frame), 1);
    PlaceCaret(2);
    EXPECT_EQ(Text(*link, u"Address"), u"http://frame/") << "the frame, wherever the caret is";
    EXPECT_EQ(Text(*link, u"Caption"), u"枠");
    EXPECT_EQ(Text(*link, u"SubAddress"), u"");

    const int32_t steps = UndoSteps();
    Put(*link, u"SubAddress", test::Text(u"part"));
    // Looks into the record itself: the put must reach the frame's data, not just a copy kept in
    // the object.
    EXPECT_EQ(std::u16string(record.SubAddress.CStr()), u"part");
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Only the sub-address goes back to empty; the address set up beforehand has to survive the
    // undo.
    Undo();
    EXPECT_EQ(Text(*link, u"SubAddress"), u"");
    EXPECT_EQ(Text(*link, u"Address"), u"http://frame/");
}

TEST_F(PresentLinkObjectsTest, AMemoFieldsValueReadsBackWithItsType) {
    SetBodyText(u"ab");
    PlaceCaret(1);
    // The arguments are caption, kind and value.
    ASSERT_TRUE(Run(u"InsertMemoField", {test::Text(u"メモ"), test::Text(u"note"), Long(42)}).ToBool());
    CaretBehind(memo_data::kFieldKind);
    kelto::CMacroValue holder;
    kelto::CDispatchPart* memo = ObjectOf(Present(), u"MemoField", holder);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(Text(*memo, u"Caption"), u"メモ");
    EXPECT_EQ(Text(*memo, u"kind"), u"note");

    struct Case {
        const char* what;
        kelto::CMacroArgSpec value;
        uint32_t type;
        // The text the value should read back as; null skips that check, as for the boolean, which
        // is checked by its truth instead.
        const char16_t* text;
    };
    // -70000 does not fit into 16 bits, so it has to come back as a long, while 12 put as a short
    // must stay a short. The empty string comes last on purpose for the check after the loop,
    // which expects the value to be empty still.
    const Case cases[] = {
        {"a long", Long(-70000), kelto::macro_type::kLong, u"-70000"},
        {"a short", Short(12), kelto::macro_type::kShort, u"12"},
        {"a boolean", Bool(true), kelto::macro_type::kBool, nullptr},
        {"a string", test::Text(u"文字列"), kelto::macro_type::kString, u"文字列"},
        {"an empty string", test::Text(u""), kelto::macro_type::kString, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(*memo, u"Value", c.value);
        kelto::CMacroValue value;
        Call(*memo, u"Value", kGet, {}, value);
        EXPECT_EQ(value.GetType(), c.type);
        if (c.text != nullptr) EXPECT_EQ(Text(*memo, u"Value"), c.text);
        if (c.type == kelto::macro_type::kBool) EXPECT_TRUE(value.ToBool());
    }
    // A number with a fraction is not kept: the put is refused and the value stays.
    EXPECT_THROW(Put(*memo, u"Value", Double(1.5)), kelto::CMacroException);
    // Still the empty string of the last case: the refused 1.5 has neither replaced the value nor
    // been rounded into it.
    EXPECT_EQ(Text(*memo, u"Value"), u"");
    // The kind keeps 15 units; the caption any length.
    Put(*memo, u"kind", test::Text(u"0123456789abcdefgh"));
    // Of the 18 units given, the first 15 stay and "fgh" is cut off without an error.
    EXPECT_EQ(Text(*memo, u"kind"), u"0123456789abcde");
    Put(*memo, u"Caption", test::Text(u"新しい見出し"));
    EXPECT_EQ(Text(*memo, u"Caption"), u"新しい見出し");
    EXPECT_EQ(Text(*memo, u"kind"), u"0123456789abcde");
}

TEST_F(PresentLinkObjectsTest, ADocumentButtonIsChangedMemberByMemberAndDeleted) {
    SetBodyText(u"ab");
    PlaceCaret(1);
    // The arguments are caption, width, tag and tag type. The caret is not moved afterwards: the
    // button is found from where the insertion leaves it.
    ASSERT_TRUE(Run(u"InsertDocumentButton", {test::Text(u"押す"), Long(0), test::Text(u"tag"), Long(1)}).ToBool());
    kelto::CMacroValue holder, result;
    kelto::CDispatchPart* button = ObjectOf(Present(), u"DocumentButton", holder);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Text(*button, u"Caption"), u"押す");
    EXPECT_EQ(Text(*button, u"Tag"), u"tag");
    EXPECT_EQ(Number(*button, u"TagType"), 1);
    EXPECT_EQ(Number(*button, u"Variable"), 1) << "a width of 0 follows the caption";
    const std::optional<double> followed = Number(*button, u"Width");
    ASSERT_TRUE(followed.has_value());
    EXPECT_GT(*followed, 0) << "the caption's width";

    struct Case {
        const char* what;
        const char16_t* member;
        kelto::CMacroArgSpec value;
        // The width and the variable state expected after the put, also when the put is ignored.
        int32_t width;
        bool variable;
    };
    // The cases build on each other: the first sets a width of 12, and each later one must leave
    // it at 12. 700 and -1 are ignored without an error, and a fixed width turns Variable to 0.
    const Case cases[] = {
        {"a set width", u"Width", Long(12), 12, false},
        {"a width beyond the word", u"Width", Long(700), 12, false},
        {"a negative width", u"Width", Long(-1), 12, false},
        {"the tag type alone", u"TagType", Long(3), 12, false},
        {"the tag alone", u"Tag", test::Text(u"next"), 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(*button, c.member, c.value);
        EXPECT_EQ(Number(*button, u"Width"), c.width);
        EXPECT_EQ(Number(*button, u"Variable"), c.variable ? 1 : 0);
    }
    // After all five puts the tag and the tag type hold their new values, and the caption from the
    // insertion is untouched.
    EXPECT_EQ(Text(*button, u"Tag"), u"next");
    EXPECT_EQ(Number(*button, u"TagType"), 3);
    EXPECT_EQ(Text(*button, u"Caption"), u"押す");
    Call(*button, u"Application", kGet, {}, result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));

    const int32_t steps = UndoSteps();
    result.Clear();
    Call(*button, u"Delete", kMethod, {}, result);
    EXPECT_TRUE(result.ToBool());
    EXPECT_EQ(BodyText(), u"ab");
    EXPECT_EQ(UndoSteps(), steps + 1);
    result.Clear();
    // The object outlives its button; a second Delete answers false.
    Call(*button, u"Delete", kMethod, {}, result);
    EXPECT_FALSE(result.ToBool()) << "no button left";
    // A single undo brings the button back, so the Delete that found nothing has recorded no step.
    Undo();
    EXPECT_EQ(ShownText(), u"ab押す") << "the button stands at the end of its line";
}

}  // namespace
}  // namespace vlk::testing
