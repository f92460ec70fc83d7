// The IDocument members that reach the editing engine: Edit and Cursor hand out the edit root
// object and its caret, Undo and Redo work the control's undo journal; through them the field
// commands of IEdit that the document offers, at the caret or at the points PointFix fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_setup.h"
#include "platform/transfer/ole_clipboard.h"
#include "tests/support/fixed_engine.h"
#include "tests/support/shown_store_text.h"

namespace vlk::document_edit_test {
namespace {

// The flags tell InvokeByDispid whether a name is called as a method, read or written as a
// property; they have the values of OLE Automation's DISPATCH_METHOD, DISPATCH_PROPERTYGET and
// DISPATCH_PROPERTYPUT.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

// Calls a member by name as a macro would. The frame is filled through pointers into the by-value
// arguments vector, which lives until the call is over; the answer lands in the caller's result,
// and the tests reuse one result for many calls.
void Invoke(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, std::vector<kelto::CMacroArgSpec> arguments,
            kelto::CMacroValue& result) {
    kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
    std::vector<const kelto::CMacroArgSpec*> pointers;
    for (const kelto::CMacroArgSpec& given : arguments) pointers.push_back(&given);
    frame.SetFromSpecs(pointers);
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, frame, result);
}

// Holds a document over an engine with an empty body. The tests call members through the dispatch
// parts and compare the outcome with the state of the edit root, the caret and the text store.
class DocumentEditMembersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        engine_.SetBodyText(u"");
        document_ = std::make_unique<CVireonDocument>(engine_.Control());
    }
    void TearDown() override {
        // The document was built on the engine's control, so it is destroyed before the engine is.
        document_.reset();
        engine_.Control().DestroyEngine();
    }

    kelto::CDispatchPart& Document() { return document_->DispatchPart(); }
    CVireonControl& Control() { return engine_.Control(); }
    std::u16string BodyStart(size_t count) {
        CTextStore* body = engine_.Body();
        // The whole body is read first and cut afterwards, so a count beyond the body's length
        // gives a shorter string and not an error. The units are those of the store, with field
        // codes still among them.
        std::u16string units(static_cast<size_t>(body->GetCount()), u'\0');
        EXPECT_EQ(body->GetChars(0, body->GetCount(), units.data()), body->GetCount());
        return units.substr(0, count);
    }

    // The body as a reader sees it: a leader's fill shows as a space.
    std::u16string ShownBody() { return test_support::ShownStoreText(*engine_.Body()); }
    // The edit root is dereferenced without a check, so this helper and Cursor need a living
    // engine.
    kelto::CDispatchPart& Edit() { return GetEditRoot(Control())->DispatchPart(); }
    kelto::CDispatchPart& Cursor() { return GetEditRoot(Control())->GetCaret().DispatchPart(); }
    void PlaceCaretAt(int32_t index) { ASSERT_NE(GetEditRoot(Control())->GetCaret().MoveToCharIndex(index, 0, 1), 0); }
    // InsertLeader 3, 0, 0: whether it answered true.
    bool InsertLeader() {
        kelto::CMacroValue result;
        Invoke(Edit(), u"InsertLeader", kMethod,
               {kelto::CMacroArgSpec().SetShort(3), kelto::CMacroArgSpec().SetLong(0), kelto::CMacroArgSpec().SetShort(0)},
               result);
        return result.ToBool();
    }

    testing::FixedEngine engine_;
    std::unique_ptr<CVireonDocument> document_;
};

TEST_F(DocumentEditMembersTest, EditAndCursorHandOutTheEditRootAndItsCaretWithAReferenceEach) {
    CEditPublic* root = GetEditRoot(Control());
    ASSERT_NE(root, nullptr);
    // The counts are taken before the objects are asked for, so the checks hold whatever number of
    // references the engine itself keeps.
    const uint32_t rootRefs = root->ReferenceCount();
    const uint32_t caretRefs = root->GetCaret().ReferenceCount();
    kelto::CMacroValue edit;
    kelto::CMacroValue cursor;
    Invoke(Document(), u"Edit", kGet, {}, edit);
    Invoke(Document(), u"Cursor", kGet, {}, cursor);
    EXPECT_EQ(edit.GetObject(), &root->DispatchPart());
    EXPECT_EQ(cursor.GetObject(), &root->GetCaret().DispatchPart());
    EXPECT_EQ(root->ReferenceCount(), rootRefs + 1);
    EXPECT_EQ(root->GetCaret().ReferenceCount(), caretRefs + 1);
    // Clearing a value has to give back the one reference it was handed; a count that stayed
    // higher would mean a leaked edit root or caret.
    edit.Clear();
    cursor.Clear();
    EXPECT_EQ(root->ReferenceCount(), rootRefs);
    EXPECT_EQ(root->GetCaret().ReferenceCount(), caretRefs);
}

TEST_F(DocumentEditMembersTest, UndoTakesBackWhatEditInsertedAndRedoPutsItAgain) {
    kelto::CMacroValue edit;
    Invoke(Document(), u"Edit", kGet, {}, edit);
    // The pointer is borrowed from the value, which stays in scope to the end of the test and
    // keeps the object alive.
    auto* part = static_cast<kelto::CDispatchPart*>(edit.GetObject());
    ASSERT_NE(part, nullptr);
    kelto::CMacroValue result;
    Invoke(*part, u"Insert", kMethod, {kelto::CMacroArgSpec().SetWide(u"ab")}, result);
    ASSERT_EQ(result.ToLong(), 0);
    ASSERT_EQ(BodyStart(2), u"ab");
    // The insertion went through the Edit object while Undo and Redo are called on the document,
    // so the test also shows that both sides work on the same journal.
    Invoke(Document(), u"Undo", kMethod, {}, result);
    EXPECT_NE(BodyStart(2), u"ab");
    Invoke(Document(), u"Redo", kMethod, {}, result);
    EXPECT_EQ(BodyStart(2), u"ab");
}

TEST_F(DocumentEditMembersTest, TheDocumentsStateRefusesEditsAndMarks) {
    engine_.SetBodyText(u"abcdef");
    kelto::CMacroValue edit;
    kelto::CMacroValue cursor;
    Invoke(Document(), u"Edit", kGet, {}, edit);
    Invoke(Document(), u"Cursor", kGet, {}, cursor);
    auto* editPart = static_cast<kelto::CDispatchPart*>(edit.GetObject());
    auto* cursorPart = static_cast<kelto::CDispatchPart*>(cursor.GetObject());
    ASSERT_NE(editPart, nullptr);
    ASSERT_NE(cursorPart, nullptr);
    constexpr int32_t kRefusedByDocument = 500;
    constexpr int32_t kMarksNotHere = 0x010101F6;
    struct Case {
        const char16_t* state;
        kelto::CDispatchPart* part;
        const char16_t* member;
        kelto::CMacroArgSpec argument;
        int32_t expected;
    };
    // Text edits and marks are refused with different numbers. CorrectionMode appears with Mark
    // alone, so the table says nothing about text edits in that state.
    const Case cases[] = {
        {u"DisapproveEditing", editPart, u"Insert", kelto::CMacroArgSpec().SetWide(u"X"), kRefusedByDocument},
        {u"DisapproveEditing", editPart, u"InsertReturn", kelto::CMacroArgSpec().SetLong(1), kRefusedByDocument},
        {u"DisapproveEditing", editPart, u"BackSpace", kelto::CMacroArgSpec().SetLong(1), kRefusedByDocument},
        {u"DisapproveEditing", editPart, u"Delete", kelto::CMacroArgSpec().SetLong(1), kRefusedByDocument},
        {u"DisapproveEditing", cursorPart, u"Mark", kelto::CMacroArgSpec().SetLong(1), kMarksNotHere},
        {u"FieldMode", editPart, u"Insert", kelto::CMacroArgSpec().SetWide(u"X"), kRefusedByDocument},
        {u"FieldMode", editPart, u"BackSpace", kelto::CMacroArgSpec().SetLong(1), kRefusedByDocument},
        {u"FieldMode", cursorPart, u"Mark", kelto::CMacroArgSpec().SetLong(1), kMarksNotHere},
        {u"CorrectionMode", cursorPart, u"Mark", kelto::CMacroArgSpec().SetLong(1), kMarksNotHere},
    };
    kelto::CMacroValue result;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        Invoke(Document(), c.state, kPut, {kelto::CMacroArgSpec().SetLong(1)}, result);
        // The caret is put two characters in on each pass, which shows that it can still be moved
        // while the state refuses changes. With "ab" in front of it, BackSpace and Delete both
        // have something to remove, so an unchanged body proves the refusal.
        Invoke(*cursorPart, u"JumpStart", kMethod, {}, result);
        Invoke(*cursorPart, u"Right", kMethod, {kelto::CMacroArgSpec().SetLong(2)}, result);
        Invoke(*c.part, c.member, kMethod, {c.argument}, result);
        EXPECT_EQ(result.ToLong(), c.expected);
        EXPECT_EQ(BodyStart(6), u"abcdef");
        // The mark count is read as well because a mark that was set would not show in the body's
        // text.
        Invoke(*cursorPart, u"GetMarkCount", kMethod, {}, result);
        EXPECT_EQ(result.ToLong(), 0);
        // The state is cleared before the next case, so a refusal there comes from that case's own
        // state and not from one left over.
        Invoke(Document(), c.state, kPut, {kelto::CMacroArgSpec().SetLong(0)}, result);
    }
    // With the state clear the same edits go in.
    Invoke(*editPart, u"Insert", kMethod, {kelto::CMacroArgSpec().SetWide(u"X")}, result);
    EXPECT_EQ(result.ToLong(), 0);
    // The caret still stands after "ab" from the last pass, so the X goes in between b and c.
    EXPECT_EQ(BodyStart(7), u"abXcdef");
}

TEST_F(DocumentEditMembersTest, TranslateKeyEventReadsAndWritesTheKeyFiltersSwitch) {
    kelto::CMacroValue result;
    Invoke(Document(), u"TranslateKeyEvent", kGet, {}, result);
    // The switch is on in a new document; the put below turns it off, and both the control and the
    // property have to show that.
    EXPECT_EQ(result.ToLong(), 1);
    Invoke(Document(), u"TranslateKeyEvent", kPut, {kelto::CMacroArgSpec().SetBool(0)}, result);
    EXPECT_FALSE(Control().IsKeyEventTranslation());
    Invoke(Document(), u"TranslateKeyEvent", kGet, {}, result);
    EXPECT_EQ(result.ToLong(), 0);
}

TEST_F(DocumentEditMembersTest, EditSetupReadsAndWritesTheInsertModeAsTheWordPlusOne) {
    CEditPublic* root = GetEditRoot(Control());
    ASSERT_NE(root, nullptr);
    const uint32_t rootRefs = root->ReferenceCount();
    kelto::CMacroValue setup;
    Invoke(Document(), u"EditSetup", kGet, {}, setup);
    auto* part = static_cast<kelto::CDispatchPart*>(setup.GetObject());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(root->ReferenceCount(), rootRefs + 1);  // the setup object keeps the edit root alive
    kelto::CMacroValue result;
    Invoke(*part, u"InsertMode", kGet, {}, result);
    // The stored word is 0 at first, and the property shows it as 1.
    EXPECT_EQ(result.ToLong(), 1);
    // Values outside 1-3 change nothing.
    for (const auto& [put, word] : {std::pair{2, 1}, {3, 2}, {0, 2}, {4, 2}, {-7, 2}, {1, 0}}) {
        // The rows build on each other: putting 3 stores the word 2, and 0, 4 and -7 must then
        // leave that 2 in place. Had 0 been pulled up to the nearest allowed value, the word would
        // have become 0. The last row puts 1, which stores 0 and shows that the setting can still
        // change.
        Invoke(*part, u"InsertMode", kPut, {kelto::CMacroArgSpec().SetLong(put)}, result);
        EXPECT_EQ(root->GetEditSetup().GetInsertMode(), word) << put;
        Invoke(*part, u"InsertMode", kGet, {}, result);
        EXPECT_EQ(result.ToLong(), word + 1) << put;
    }
    Invoke(*part, u"ReplaceSelected", kPut, {kelto::CMacroArgSpec().SetBool(1)}, result);
    EXPECT_TRUE(root->GetEditSetup().GetReplaceSelected());
    Invoke(*part, u"ReplaceSelected", kGet, {}, result);
    EXPECT_NE(result.ToLong(), 0);
    setup.Clear();
    // With the setup object released, its hold on the edit root has to be gone as well.
    EXPECT_EQ(root->ReferenceCount(), rootRefs);
}

TEST_F(DocumentEditMembersTest, WithoutAnEngineEditAndCursorAnswerEmptyAndUndoDoesNothing) {
    // The document outlives its engine here. TearDown calls DestroyEngine once more, so that call
    // has to bear being made without an engine.
    Control().DestroyEngine();
    kelto::CMacroValue result;
    Invoke(Document(), u"Edit", kGet, {}, result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
    Invoke(Document(), u"Cursor", kGet, {}, result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
    // The results of Undo and Redo are not looked at: the point is that both calls return without
    // an engine.
    Invoke(Document(), u"Undo", kMethod, {}, result);
    Invoke(Document(), u"Redo", kMethod, {}, result);
}

TEST_F(DocumentEditMembersTest, AFieldCommandRunsAtEachFixedPointOnceElseAtTheCaret) {
    engine_.SetBodyText(u"abcdef");
    kelto::CMacroValue result;
    for (const int32_t index : {1, 4}) {
        PlaceCaretAt(index);
        Invoke(Cursor(), u"PointFix", kMethod, {}, result);
        EXPECT_TRUE(result.ToBool());
    }
    CEditRange& ranges = GetEditRoot(Control())->GetRanges();
    // Two points are now waiting, after "a" and after "abcd".
    EXPECT_EQ(ranges.GetCommandPointCount(), 2);
    // Each fixed point takes its leader where it was fixed, whatever went in at the other.
    EXPECT_TRUE(InsertLeader());
    // The leader at the first point pushes the later text along, and the second point has to move
    // with it to stay between d and e. Taken as a plain index into the changed text, it would land
    // too early.
    EXPECT_EQ(ShownBody(), u"a bcd ef");
    // The command uses the points up; left in place, they would draw the next leader away from the
    // caret.
    EXPECT_EQ(ranges.GetCommandPointCount(), 0);
    // Without fixed points the command runs at the caret.
    PlaceCaretAt(0);
    EXPECT_TRUE(InsertLeader());
    EXPECT_EQ(ShownBody(), u" a bcd ef");
    // Range selection refuses the command and drops the points all the same.
    Invoke(Cursor(), u"PointFix", kMethod, {}, result);
    // The point is fixed before the mode changes, so there is one waiting when the command is
    // refused.
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    EXPECT_FALSE(InsertLeader());
    EXPECT_EQ(ShownBody(), u" a bcd ef");
    EXPECT_EQ(ranges.GetCommandPointCount(), 0);
}

// The field handlers test the leader and variable spaces, the clipboard commands the pastes (an
// empty clipboard pastes nothing and refuses nothing; a block object asked for cannot be read).
TEST_F(DocumentEditMembersTest, IsExecutableAnswersItsTestsAndRaisesForTheOthers) {
    engine_.SetBodyText(u"abc");
    PlaceCaretAt(1);
    // The clipboard is emptied first because the paste tests answer by its content, which an
    // earlier test may have left there.
    ASSERT_EQ(plat::OleSetClipboard(nullptr), plat::S_OK);
    // An array argument carries the number of the test in slot 0 and an extra value for it in slot
    // 1. Both arrays are passed by address, so they have to live until the loop below is done.
    kelto::MacroArray pasteAndExtra;
    pasteAndExtra.Slot(0).SetLong(505);
    pasteAndExtra.Slot(1).SetLong(1);
    struct Case {
        kelto::CMacroArgSpec command;
        int32_t answer;
    };
    kelto::MacroArray leaderAndExtra;
    leaderAndExtra.Slot(0).SetLong(7);
    leaderAndExtra.Slot(1).SetLong(12);
    // The first three rows give the number as a short, a long and a double, since a macro may pass
    // any of these.
    const Case cases[] = {
        {kelto::CMacroArgSpec().SetShort(7), 0},
        {kelto::CMacroArgSpec().SetLong(8), 0},
        {kelto::CMacroArgSpec().SetDouble(9.0), 0},
        {kelto::CMacroArgSpec().SetArray(&leaderAndExtra), 0},
        {kelto::CMacroArgSpec().SetLong(501), 0},
        {kelto::CMacroArgSpec().SetLong(300), 0},  // the table of contents may go in the body text
        {kelto::CMacroArgSpec().SetLong(104), 0},  // so may the index table
        {kelto::CMacroArgSpec().SetLong(103), 0},  // and a character field
        // A numbering, a numbering reference, a page reference and a footnote may go in the body
        // text; the references need a reference point marked for their kind.
        {kelto::CMacroArgSpec().SetLong(1), 0},
        {kelto::CMacroArgSpec().SetLong(2), 0},
        {kelto::CMacroArgSpec().SetLong(3), 0x0101000A},
        {kelto::CMacroArgSpec().SetLong(4), 0},
        {kelto::CMacroArgSpec().SetLong(5), 0x0101000A},
        {kelto::CMacroArgSpec().SetLong(6), 0},
        {kelto::CMacroArgSpec().SetArray(&pasteAndExtra), 0x01010001},
        {kelto::CMacroArgSpec().SetLong(999), 0},  // no test of that number: nothing refuses
        // The caret stands on no ruled-line table line.
        {kelto::CMacroArgSpec().SetLong(401), 16847203},
        {kelto::CMacroArgSpec().SetLong(402), 16847204},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        kelto::CMacroValue result;
        Invoke(Edit(), u"IsExecutable", kMethod, {cases[i].command}, result);
        // The type is checked beside the number because most rows expect 0, and an answer of the
        // wrong type could pass for that.
        EXPECT_EQ(result.GetType(), kelto::macro_type::kLong) << "case " << i;
        EXPECT_EQ(result.ToLong(), cases[i].answer) << "case " << i;
    }
    // A page reference point marked at the caret answers test 5; test 3 still has none.
    kelto::CMacroValue result;
    // The caret still stands at 1. Marking a page reference point turns the answer of test 5 from
    // 0x0101000A to 0, while test 3 keeps refusing: a point counts for its own kind.
    Invoke(Edit(), u"PointReferPage", kMethod, {}, result);
    ASSERT_EQ(result.ToLong(), 0);
    Invoke(Edit(), u"IsExecutable", kMethod, {kelto::CMacroArgSpec().SetLong(5)}, result);
    EXPECT_EQ(result.ToLong(), 0);
    Invoke(Edit(), u"IsExecutable", kMethod, {kelto::CMacroArgSpec().SetLong(3)}, result);
    EXPECT_EQ(result.ToLong(), 0x0101000A);
    try {
        Invoke(Edit(), u"IsExecutable", kMethod, {kelto::CMacroArgSpec().SetLong(109)}, result);
        // This line is reached when the call raises nothing, which would otherwise let the test
        // pass unnoticed.
        ADD_FAILURE() << "the test of another subsystem is not built";
    } catch (const kelto::CMacroException& error) {
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kNotImplemented);
        // Catching the exception is followed by a reset of the macro error, so that it is not
        // carried into later calls.
        kelto::ResetMacroError();
    }
}

TEST_F(DocumentEditMembersTest, GetColumnsCountsOneColumnInPlainBodyTextAndNothingInRangeSelection) {
    engine_.SetBodyText(u"abc");
    PlaceCaretAt(1);
    kelto::CMacroValue result;
    Invoke(Edit(), u"GetColumns", kGet, {}, result);
    EXPECT_EQ(result.ToLong(), 1);
    ASSERT_EQ(Control().SetFunctionMode(4), 1);
    // The caret and the text are the same as for the first reading, so the change from 1 to 0
    // comes from the mode alone.
    Invoke(Edit(), u"GetColumns", kGet, {}, result);
    EXPECT_EQ(result.ToLong(), 0);
}

}  // namespace
}  // namespace vlk::document_edit_test
