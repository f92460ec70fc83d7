// Overwrite mode: typed units replace the elements at the caret, stop at what may not be
// replaced, pass the input fields' filters, and the overwrite check's codes.

#include <gtest/gtest.h>

#include <string>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/macro_step.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk {
namespace {

using testing::DocumentState;
using testing::FieldController;
using testing::ImeView;
using testing::TypingTest;

// Types into a laid-out body text with the insert mode set to overwrite, then compares the text,
// the caret, the cursor's error code and the notices that reached the view and the event log. Most
// tests go through Type, which hands the units to the edit root; the overwrite check and the
// breaks are asked of the cursor directly. The base SetUp has to run first because it provides the
// root that the mode and the view are set on, and the view is detached again before the base tears
// down.
class OverwriteTest : public TypingTest {
protected:
    void SetUp() override {
        TypingTest::SetUp();
        root_->GetEditSetup().SetInsertMode(CEditParaCursor::kInsertModeOverwrite);
        root_->SetViewSite(&view_);
    }
    void TearDown() override {
        root_->SetViewSite(nullptr);
        TypingTest::TearDown();
    }
    ImeView view_;
};

TEST_F(OverwriteTest, TypedUnitsReplaceTheElementsAtTheCaretUpToWhatMayNotBeReplaced) {
    struct Case {
        const char* name;
        std::u16string text;
        int32_t caret;
        std::u16string typed;
        // 1 as soon as one unit was replaced, even if the rest was stopped: "XYZ" at index 1 of
        // "ab\ncd" replaces b with X, meets the break at index 2 and ends with 205.
        int32_t result;
        std::u16string after;
        int32_t caretAfter;  // -1: not checked
        int32_t error;
        int imeRefreshes;
    };
    // A loose item unit refuses the string before anything is replaced: the X ahead of \x1C does
    // not go in either, and the view hears nothing.
    const Case cases[] = {
        {"within a line", u"abcd", 1, u"XY", 1, u"aXYd", 3, 0, 0},
        {"up to a paragraph break, which stays", u"ab\ncd", 1, u"XYZ", 1, u"aX\ncd", 2, 205, 1},
        {"at the text's end nothing is replaced", u"ab", 2, u"X", 0, u"ab", -1, 205, 2},
        {"a tab is a unit like any other", u"a\tb", 1, u"X", 1, u"aXb", 2, 0, 0},
        {"units with a loose item unit are refused whole", u"abcd", 1, u"X\x1Cy", 0, u"abcd", -1, 204, 0},
        {"so is a loose item end unit", u"abcd", 0, u"\x1F", 0, u"abcd", -1, 204, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(c.text);
        PlaceCaret(c.caret);
        log_.strings.clear();
        view_.imeRefreshes = 0;
        root_->GetEditCursor().ClearError();
        EXPECT_EQ(Type(c.typed), c.result);
        EXPECT_EQ(BodyText(), c.after);
        EXPECT_EQ(root_->GetEditCursor().GetError(), c.error);
        EXPECT_EQ(view_.imeRefreshes, c.imeRefreshes);
        if (c.caretAfter >= 0) { EXPECT_EQ(root_->GetCaret().GetCharIndex(), c.caretAfter); }
        ASSERT_EQ(log_.strings.size(), c.result == 1 ? 1u : 0u);
        // The macro log gets the string as typed, so the case stopped at the break records "XYZ"
        // although only X went in.
        if (c.result == 1) { EXPECT_EQ(log_.strings[0].text, c.typed); }
    }
}

TEST_F(OverwriteTest, TheOverwrittenUnitsTakeTheCaretsInputAttributes) {
    SetBodyText(u"abcd");
    CTextStore* body = Body();
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    ASSERT_EQ(body->SetCharAttrs(1, 1, &bold), 1);
    // The attribute was written straight to the store, so the layout is rebuilt before the caret
    // is placed.
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    PlaceCaret(1);
    ASSERT_EQ(Type(u"X"), 1);
    CTextAttrRecord after{};
    ASSERT_EQ(body->GetCharAttrs(1, 1, &after), 1);
    // The expected record is the caret's input style, read after typing, not the bold record set
    // above.
    EXPECT_EQ(after, root_->GetCaret().GetInputStyle());
}

TEST_F(OverwriteTest, AfterANumericFieldADigitEntersFieldInputAndALetterIsRefused) {
    struct Case {
        const char* name;
        std::u16string typed;
        int32_t result;
        int32_t error;
        int32_t mode;
        std::u16string tail;  // the text after the field
    };
    const Case cases[] = {
        {"a digit", u"5", 1, 0, 14, u"5C"},
        {"a letter", u"x", 0, 218, 1, u"BC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The digit case leaves function mode 14, so each case first goes back to mode 1.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
        SetBodyText(u"BC");
        CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
        fields.Init(Body(), nullptr);
        // InsertField returns the field's length; as the field starts at 0, this is also the index
        // of the first character behind it, where B stands.
        const int32_t fieldLength = fields.InsertField(0, 50, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr);
        ASSERT_GT(fieldLength, 0);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        FieldController controller;
        root_->SetControllerSite(&controller);
        PlaceCaret(fieldLength);
        root_->GetEditCursor().ClearError();
        EXPECT_EQ(Type(c.typed), c.result);
        EXPECT_EQ(root_->GetEditCursor().GetError(), c.error);
        EXPECT_EQ(Control().GetFunctionMode(), c.mode);
        EXPECT_EQ(BodyText().substr(static_cast<size_t>(fieldLength)), c.tail);
        root_->SetControllerSite(nullptr);
    }
}

TEST_F(OverwriteTest, TheOverwriteCheckGivesTheCodeOfTheFirstRefusal) {
    struct Case {
        const char* name;
        uint32_t stateWord;
        int32_t item;
        // An index equal to the item's length still passes, as in the second case; "a" has one
        // element, so index 2 lies past it and gives 211.
        int32_t element;
        int32_t result;
        // Can be 0 for a refusal too: correction mode sets no code, so the result has to be looked
        // at, not the error alone.
        int32_t error;
    };
    // "ab\ncd": items a, b and the break on line 0.
    const Case cases[] = {
        {"a character", 0, 0, 0, 1, 0},
        {"after a character", 0, 1, 1, 1, 0},
        {"beyond the item's elements", 0, 0, 2, 0, 211},
        {"a paragraph break", 0, 2, 0, 0, 205},
        {"field mode outside an input field", 1u << 0, 0, 0, 0, 103},
        {"editing disapproved", 1u << 29, 0, 0, 0, 102},
        {"correction mode, without a code", 1u << 1, 0, 0, 0, 0},
    };
    SetBodyText(u"ab\ncd");
    CEditParaCursor& cursor = root_->GetEditCursor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentState document;
        document.word = c.stateWord;
        // The site is a local of this pass, so it is detached before the pass ends.
        root_->SetDocumentSite(&document);
        cursor.ClearError();
        ASSERT_EQ(cursor.SelectText(0), 1);
        EXPECT_EQ(cursor.CheckOverwriteAt(c.item, 0, c.element), c.result);
        EXPECT_EQ(cursor.GetError(), c.error);
        root_->SetDocumentSite(nullptr);
    }
}

TEST_F(OverwriteTest, InTheThirdInsertModeTypingChangesNothing) {
    SetBodyText(u"abcd");
    PlaceCaret(1);
    root_->GetEditSetup().SetInsertMode(2);
    EXPECT_EQ(Type(u"X"), 0);
    EXPECT_EQ(BodyText(), u"abcd");
}

TEST_F(OverwriteTest, ABreakInOverwriteModeGoesInOnlyAtTheTextsEnd) {
    struct Case {
        const char* name;
        int32_t caret;
        int32_t kind;
        std::u16string after;
        // Filled in whether or not the break went in: both paragraph cases give 1727, though only
        // the first changes the text.
        int32_t step;
    };
    const Case cases[] = {
        {"a paragraph break at the text's end", 2, CEditParaCursor::kBreakParagraph, u"ab\n", 1727},
        {"a paragraph break inside the text", 1, CEditParaCursor::kBreakParagraph, u"ab", 1727},
        {"a tab is refused with 215 and steps instead", 1, CEditParaCursor::kBreakTab, u"ab", 1385},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(u"ab");
        PlaceCaret(c.caret);
        CMacroStep step;
        static_cast<void>(root_->GetEditCursor().InsertBreak(root_->GetCaret(), c.kind, &step));
        EXPECT_EQ(BodyText(), c.after);
        EXPECT_EQ(step.commandId, c.step);
    }
}

}  // namespace
}  // namespace vlk
