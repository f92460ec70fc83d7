// The field-edit object: the field's text taken out for typing and put back at the end, with the
// undo group open meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/automation/edit/field_text_edit.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_document_site.h"
#include "control/fieldhandlers/edit_field_commands.h"
#include "control/fieldhandlers/field_value_source.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/automation/edit/mode_object_fixture.h"

namespace vlk::testing {
namespace {

// Takes a field's text out for typing and checks that each way of ending puts it back and closes
// the undo group. The fixture lays out a body with one field at index 2 and sets the caret behind
// it, which is where editing looks for a field. Editing runs in function mode 14 from a begin to
// an apply, a cancel, a mode change or a command. Other tests use temporary edit objects for
// deleting backwards and for writing a field's own text into the document information.
class FieldTextEditTest : public ModeObjectFixture {
protected:
    // "ab", a numeral field showing "123", "cd"; the caret right after the field.
    void SetUp() override {
        ModeObjectFixture::SetUp();
        SetBodyText(u"abcd");
        fields_.Init(Body(), nullptr);
        // The field goes in at index 2, between "ab" and "cd", and the call returns the units it
        // takes up. That length is kept because the index right after the field, 2 + fieldLength_,
        // depends on it.
        fieldLength_ = fields_.InsertField(2, 50, CTextFieldAccess::kHasParams, 0, nullptr, 0, 0,
                                           CTextFieldAccess::kVisibleParam, 3, u"123", nullptr, nullptr);
        ASSERT_GT(fieldLength_, 0);
        // Layout is reset and run again after the insertion, since the caret is placed by
        // character index in the laid-out text and the field has just changed it.
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        ASSERT_EQ(Caret().PlaceAtCharIndex(2 + fieldLength_, 0), 1);
        journal_ = Control().GetUndoJournal();
        ASSERT_NE(journal_, nullptr);
    }

    std::u16string FieldText() {
        char16_t text[16] = {};
        // Reads the first parameter of whatever field stands at index 2, so a test that inserts
        // another field there reads the new one. A negative count, the sign of a failed read,
        // becomes an empty string instead of a huge size.
        const int32_t n = fields_.GetParamText(2, 0, text, 16, nullptr);
        return std::u16string(text, static_cast<size_t>(std::max(n, 0)));
    }

    CFieldTextEdit* BeginEditing() {
        // Begin is called on the object that mode 14 owns, so the pointer is good for as long as
        // the mode lasts. A null result means that the mode was not entered, and callers must
        // check for it.
        auto* edit = EnterMode<CFieldTextEdit>(14);
        if (edit == nullptr) return nullptr;
        EXPECT_EQ(edit->Begin(Caret()), 1);
        return edit;
    }

    CTextFieldAccess fields_{AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr};
    int32_t fieldLength_ = 0;
    CUndoJournal* journal_ = nullptr;
};

TEST_F(FieldTextEditTest, BeginTakesTheTextOutAndOpensTheUndoGroup) {
    CFieldTextEdit* edit = BeginEditing();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Element(), 2);
    EXPECT_EQ(edit->InputKind(), 50);
    EXPECT_EQ(edit->SavedText(), u"123");
    EXPECT_EQ(FieldText(), u"");
    EXPECT_EQ(journal_->GetGroupDepth(), 1);
    // A second begin is refused while the first is open. Otherwise the emptied text would be saved
    // over "123" and a second undo group opened.
    EXPECT_EQ(edit->Begin(Caret()), 0) << "one field at a time";
}

TEST_F(FieldTextEditTest, EveryEndPutsTheOldTextBackAndClosesTheGroup) {
    struct End {
        const char* name;
        int32_t (CFieldTextEdit::*run)();
        int32_t result;  // apply: no handler takes the typed text
    };
    // Both ends run through a member pointer so that they face the same checks. They differ in
    // their result alone: apply answers 0 since no handler accepts "45", cancel answers 1, and the
    // field shows "123" after either.
    const End ends[] = {{"apply", &CFieldTextEdit::EndApply, 0}, {"cancel", &CFieldTextEdit::EndCancel, 1}};
    for (const End& end : ends) {
        CFieldTextEdit* edit = BeginEditing();
        ASSERT_NE(edit, nullptr) << end.name;
        // The user types "45" into the emptied field.
        ASSERT_GT(fields_.ReplaceParamText(2, 0, CTextFieldAccess::kVisibleParam, 2, u"45", nullptr, nullptr), 0);
        EXPECT_EQ((edit->*end.run)(), end.result) << end.name;
        EXPECT_EQ(FieldText(), u"123") << end.name;
        EXPECT_EQ(journal_->GetGroupDepth(), 0) << end.name;
        // Element -1 marks that no field is being edited. The extra apply on the next line relies
        // on it to answer 0 without touching the field or the journal.
        EXPECT_EQ(edit->Element(), -1) << end.name;
        EXPECT_EQ(edit->EndApply(), 0) << end.name << ": nothing is edited any more";
        // The mode is left at the end of each turn so that the next BeginEditing enters mode 14
        // anew, with an object that has no field open.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
}

TEST_F(FieldTextEditTest, LeavingTheModeWhileEditingRestoresTheField) {
    ASSERT_NE(BeginEditing(), nullptr);
    // No end is called here: leaving mode 14 has to restore the text and close the group itself,
    // or the field would stay empty and the journal stay at depth 1.
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(FieldText(), u"123");
    EXPECT_EQ(journal_->GetGroupDepth(), 0);
}

TEST_F(FieldTextEditTest, TheModeCommandsEndTheEditing) {
    ASSERT_NE(BeginEditing(), nullptr);
    // The command goes through the controller site, which passes it to the object of the current
    // mode. It is the same path the control uses, in place of a direct call on the edit object.
    EXPECT_EQ(EditRoot().ControllerSite().RunModeObjectCommand(33070), 1);
    EXPECT_EQ(FieldText(), u"123");
    EXPECT_EQ(journal_->GetGroupDepth(), 0);
}

TEST_F(FieldTextEditTest, BackSpaceInsideTheFieldLeavesItToTheHandlerAndKeepsNothingOpen) {
    struct Case {
        const char* name;
        int32_t caret;  // the caret's character index; -1 right after the field
        int32_t count;
    };
    const Case cases[] = {
        {"one unit", -1, 1},
        {"more units than the text holds", -1, 9},
        {"no count", -1, 0},
        {"no field before the caret", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The field's length is known at run time only, so the table writes -1 for the index
        // behind it. The last row uses index 1, between "a" and "b", where no field precedes the
        // caret.
        const int32_t caret = c.caret < 0 ? 2 + fieldLength_ : c.caret;
        ASSERT_EQ(Caret().PlaceAtCharIndex(caret, 0), 1);
        // A temporary object, as BackSpace makes one outside function mode 14.
        CFieldTextEdit edit(EditRoot());
        // No kind takes a text yet: the handler refuses and the field keeps its text.
        EXPECT_EQ(edit.DeleteBackInText(Caret(), c.count), 0);
        EXPECT_EQ(FieldText(), u"123");
        EXPECT_EQ(journal_->GetGroupDepth(), 0);
        EXPECT_EQ(edit.Element(), -1);
        EXPECT_EQ(Caret().GetCharIndex(), caret);
    }
}

// A document whose information takes the texts written to it.
class WrittenInformation final : public IFieldValueSource, public IEditDocumentSite {
public:
    plat::PropertyMoment CurrentMoment() override { return {}; }
    DocInfoSource Information() override { return {}; }
    // Keeps a copy of the text, because the view passed in need not outlive the call, and answers
    // true so that the caller takes the write as done.
    bool WriteInformationText(plat::InformationItem, std::u16string_view text) override {
        written.emplace_back(text);
        return true;
    }
    IEditFieldCommands* FieldCommands() override { return &commands; }

    CEditFieldCommands commands{this};
    std::vector<std::u16string> written;
};

TEST_F(FieldTextEditTest, AFieldGivenItsOwnTextAgainWritesItIntoTheDocumentInformation) {
    WrittenInformation document;
    EditRoot().SetDocumentSite(&document);
    // "ab" [the subject field showing "会議録"] [the numeral field] "cd".
    const int32_t info = fields_.InsertField(2, 54, CTextFieldAccess::kHasParams | 0x200, 0, nullptr, 0, 0,
                                             CTextFieldAccess::kVisibleParam, 3, u"会議録", nullptr, nullptr);
    ASSERT_GT(info, 0);
    ASSERT_GT(fields_.InsertParam(2, 2, 0, 3, u"見出し", nullptr, nullptr), 0);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    // Stepping over the subject field and its parameters gives the index at which the numeral
    // field now begins.
    const int32_t numeral = fields_.SkipFieldAndParams(2);
    struct Case {
        int32_t element;
        int32_t result;
        size_t written;
    };
    // The last column is the running total of writes, not the writes of one row. The subject field
    // at 2 brings it to 1, and the numeral field, the invalid index -1 and the plain letter at 0
    // leave it there.
    const Case cases[] = {{2, 1, 1}, {numeral, 0, 1}, {-1, 0, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        CFieldTextEdit edit(EditRoot());
        EXPECT_EQ(edit.ReapplyField(c.element), c.result) << c.element;
        ASSERT_EQ(document.written.size(), c.written) << c.element;
    }
    EXPECT_EQ(document.written.front(), u"会議録");
    EXPECT_EQ(FieldText(), u"会議録") << "the field shows the value it gave";
    // The document is a local object, so the edit root must drop its pointer before the test
    // returns.
    EditRoot().SetDocumentSite(nullptr);
}

TEST_F(FieldTextEditTest, WithoutAFieldAtTheCaretNothingBegins) {
    ASSERT_EQ(Caret().PlaceAtCharIndex(1, 0), 1);
    auto* edit = EnterMode<CFieldTextEdit>(14);
    ASSERT_NE(edit, nullptr);
    // Mode 14 can be entered without a field, and it is the begin that refuses. It must do so
    // before opening an undo group, as the depth of 0 shows.
    EXPECT_EQ(edit->Begin(Caret()), 0);
    EXPECT_EQ(edit->Element(), -1);
    EXPECT_EQ(journal_->GetGroupDepth(), 0);
}

}  // namespace
}  // namespace vlk::testing
