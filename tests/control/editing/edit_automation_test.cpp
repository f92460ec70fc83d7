// The IEdit members through the edit root object's dispatch part, and the lifetime of the edit
// root object and its caret as automation objects that a host may keep.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/range_unit.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing::edit_automation {
namespace {

// Drives the edit root through calls shaped like a macro host's: a member name is turned into a
// dispatch id, the arguments go into a frame, and the answer comes back in a macro value. Tests
// then compare that answer with the state left behind, such as the body text, the caret index, the
// selected range, the control's function mode or the undo count. Steps inside one test often build
// on each other, so a call's expected text depends on the calls before it. The lifetime tests take
// counted dispatch pointers first, then destroy the root, the engine or the control, and call
// through the kept pointers.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
// The failure answer shared by several members here. Delete with a count of 0 answers 501 instead,
// so the two codes must not be merged.
constexpr int32_t kOtherFailure = 502;

kelto::CMacroArgSpec Text(const char16_t* text) { return kelto::CMacroArgSpec().SetWide(text); }
kelto::CMacroArgSpec Long(int32_t value) { return kelto::CMacroArgSpec().SetLong(value); }
kelto::CMacroArgSpec Bool(bool value) { return kelto::CMacroArgSpec().SetBool(value ? 1 : 0); }

// Calls a member by name as a host does.
void Invoke(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
            std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
    kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
    // The pointers refer to the caller's braced arguments, which live until the end of the call
    // expression, so the frame has to be filled and used within this function.
    std::vector<const kelto::CMacroArgSpec*> pointers;
    for (const kelto::CMacroArgSpec& given : arguments) pointers.push_back(&given);
    frame.SetFromSpecs(pointers);
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, frame, result);
}

class EditAutomationTest : public EditEngineFixture {
protected:
    // Suits methods with a numeric answer. Tests that read a property, or that care about the type
    // or emptiness of the result, go through Invoke, because ToLong would hide both.
    int32_t Call(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroValue result;
        Invoke(EditRoot().DispatchPart(), name, kMethod, arguments, result);
        return result.ToLong();
    }

    // The body's characters and breaks, the paragraph breaks shown as '|' (the attribute block
    // that a break carries to its paragraph is left out).
    std::u16string BodyText() {
        CTextStore* body = Body();
        std::u16string units(static_cast<size_t>(body->GetCount()), u'\0');
        // A short read is reported as a failure here, since the units not filled in would stay NUL
        // and silently drop out of the shown text.
        EXPECT_EQ(body->GetChars(0, body->GetCount(), units.data()), body->GetCount());
        std::u16string shown;
        // Control units other than those named here are dropped from the result, a carriage return
        // among them: stored "ab\r\ncd" would show as "ab|cd", just like "ab\ncd". A literal '|'
        // or '^' in a test text could not be told from a break.
        for (const char16_t unit : units) {
            if (unit == u'\n') shown += u'|';
            if (unit == 0x0C) shown += u'^';
            if (unit == u'\t' || unit == 0x0B || unit == 0x10 || unit >= 0x20) shown += unit;
        }
        return shown;
    }

    // ASSERT_NE returns from this helper alone. The calling test carries on after a failed move,
    // so later mismatches there may be mere consequences.
    void PlaceCaretAt(int32_t index) { ASSERT_NE(EditRoot().GetCaret().MoveToCharIndex(index, 0, 1), 0); }
};

TEST_F(EditAutomationTest, InsertTypesRunsAndBreaksAndStopsAtARefusedUnit) {
    struct Case {
        std::u16string typed;
        std::u16string body;
        bool succeeds;
    };
    // Units before a refused one stay in the body: "a", 0x01, "b" leaves "a" and answers 502. The
    // literals are split after each hex escape because the following "b" or "c" would otherwise be
    // read as a further hex digit, and the NUL case gives its length of 3 so that the string does
    // not end at the NUL.
    const Case cases[] = {
        {u"", u"", true},
        {u"ab\r\ncd", u"ab|cd", true},
        {u"ab\rcd", u"abcd", true},
        {u"ab\ncd\fe", u"ab|cd^e", true},
        {u"a\tb", u"a\tb", true},
        {std::u16string(u"a\x01" u"b"), u"a", false},
        {std::u16string(u"a\0b", 3), u"a", false},
        {std::u16string(u"a\x0B" u"b\x10" u"c"), u"a\x0B" u"b\x10" u"c", true},
    };
    for (const Case& c : cases) {
        SetBodyText(u"");
        // What an emptied body still shows. The typed text lands in front of it, so each expected
        // body is the case's text followed by this tail.
        const std::u16string before = BodyText();
        // The string goes into the frame as counted units, so that an embedded NUL stays.
        kelto::CMacroString typed;
        typed.AppendChars(c.typed.data(), static_cast<uint32_t>(c.typed.size()));
        // A blank spec creates the frame's single slot, which SetString then overwrites. Text()
        // cannot be used here because it passes a bare pointer without a length.
        const kelto::CMacroArgSpec missing;
        const kelto::CMacroArgSpec* given[] = {&missing};
        kelto::CMacroArgs frame(1);
        frame.SetFromSpecs(given);
        frame.GetItemAt(0)->SetString(typed);
        kelto::CMacroValue result;
        kelto::CDispatchPart& part = EditRoot().DispatchPart();
        part.InvokeByDispid(part.GetDispidOfName(u"Insert"), u"Insert", kMethod, frame, result);
        EXPECT_EQ(result.ToLong(), c.succeeds ? 0 : kOtherFailure) << std::string(c.typed.begin(), c.typed.end());
        EXPECT_EQ(BodyText(), c.body + before) << std::string(c.typed.begin(), c.typed.end());
    }
}

TEST_F(EditAutomationTest, InsertInFieldTextModeReturnsTheControlToModeOneWhateverTheWalkGave) {
    SetBodyText(u"");
    // One text that is accepted and one that is refused, so both ways out of the insertion must
    // restore mode 1. Mode 14 is set anew on each pass because the previous Insert has already
    // left it.
    for (const char16_t* typed : {u"x", u"\x01"}) {
        ASSERT_EQ(Control().SetFunctionMode(14), 1);
        static_cast<void>(Call(u"Insert", {Text(typed)}));
        EXPECT_EQ(Control().GetFunctionMode(), 1);
    }
}

TEST_F(EditAutomationTest, ShiftTabInPlainTextDoesNothingAndSucceeds) {
    SetBodyText(u"a\tb");
    const std::u16string before = BodyText();
    // Index 2 lies between the tab and "b", so a key that removed the tab or stepped back over it
    // would show in the caret index or in the text.
    PlaceCaretAt(2);
    EXPECT_EQ(EditRoot().ClassifyTabContext(), 1);
    EXPECT_EQ(EditRoot().ShiftTabKey(), 1);
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), 2);
    EXPECT_EQ(BodyText(), before);
}

TEST_F(EditAutomationTest, RepeatedBreaksAnswerZeroWhenAnyWentInAnd502WhenNoneRan) {
    SetBodyText(u"xy");
    EXPECT_EQ(Call(u"InsertTab", {Long(0)}), kOtherFailure);
    EXPECT_EQ(Call(u"InsertTab", {Long(-4)}), kOtherFailure);
    EXPECT_EQ(Call(u"InsertTab"), kOtherFailure) << "a missing count reads as 0 and runs nothing";
    // A count no call could finish is refused before anything goes in.
    EXPECT_EQ(Call(u"InsertTab", {Long(INT32_MAX)}), kOtherFailure);
    EXPECT_EQ(Call(u"InsertPageBreak", {Long(40000)}), kOtherFailure);
    // Checked once after all the refused counts: a single tab from any of them would push "xy" off
    // the start.
    EXPECT_EQ(BodyText().substr(0, 2), u"xy");
    // The caret ends behind the three tabs, which is why the two returns that follow land between
    // the tabs and "xy".
    EXPECT_EQ(Call(u"InsertTab", {Long(3)}), 0);
    EXPECT_EQ(BodyText().substr(0, 5), u"\t\t\txy");
    EXPECT_EQ(Call(u"InsertReturn", {Long(2)}), 0);
    EXPECT_EQ(BodyText().substr(0, 7), u"\t\t\t||xy");
}

TEST_F(EditAutomationTest, ATabUnitInOverwriteModeMovesInsteadOfInserting) {
    SetBodyText(u"abc");
    // Value 1 turns overwriting on. The body holds no tab beforehand, so finding none afterwards
    // means that none was inserted; the answer of the call is deliberately ignored.
    EditRoot().GetEditSetup().SetInsertMode(1);
    static_cast<void>(Call(u"Insert", {Text(u"\t")}));
    EXPECT_EQ(BodyText().find(u'\t'), std::u16string::npos);
}

TEST_F(EditAutomationTest, DeleteAndBackSpaceRemoveElementsAndUndeleteBringsThemBack) {
    SetBodyText(u"abcdef");
    // The tail behind the six letters, kept so that the comparisons below cover the whole body and
    // not just its start.
    const std::u16string end = BodyText().substr(6);
    PlaceCaretAt(3);
    // From "abc|def" this removes "b" and "c" and leaves the caret at 1; the Delete that follows
    // then takes "d".
    EXPECT_EQ(Call(u"BackSpace", {Long(2)}), 0);
    EXPECT_EQ(BodyText(), u"adef" + end);
    EXPECT_EQ(Call(u"Delete", {Long(1)}), 0);
    EXPECT_EQ(BodyText(), u"aef" + end);
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), 1);
    // The count is in deletions, not characters: 2 restores "d" and then "bc", three letters in
    // all, and the caret returns to 3, where it stood before the first deletion.
    EXPECT_EQ(Call(u"Undelete", {Long(2)}), 0);
    EXPECT_EQ(BodyText(), u"abcdef" + end);
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), 3);
    // Nothing kept after the restore; nothing before the text's start; no count.
    EXPECT_EQ(Call(u"Undelete", {Long(1)}), kOtherFailure);
    PlaceCaretAt(0);
    EXPECT_NE(Call(u"BackSpace", {Long(1)}), 0);
    EXPECT_EQ(Call(u"Delete", {Long(0)}), 501);
    EXPECT_EQ(BodyText(), u"abcdef" + end);
}

TEST_F(EditAutomationTest, DeleteJoinsParagraphsAndTheLineMembersTakeTheirPartOfTheLine) {
    SetBodyText(u"ab\ncd\nef");
    PlaceCaretAt(2);
    // The caret stands before the first paragraph break, so the one element deleted is the break
    // itself and "ab" and "cd" become one paragraph.
    EXPECT_EQ(Call(u"Delete", {Long(1)}), 0);
    EXPECT_EQ(BodyText().substr(0, 7), u"abcd|ef");
    PlaceCaretAt(1);
    // With the caret after "a" in "abcd", the right part "bcd" goes and then the left part "a".
    // Both keep the paragraph break, so an empty line remains for DeleteLine, which removes the
    // break as well.
    EXPECT_EQ(Call(u"DeleteRight"), 0);
    EXPECT_EQ(BodyText().substr(0, 4), u"a|ef");
    EXPECT_EQ(Call(u"DeleteLeft"), 0);
    EXPECT_EQ(BodyText().substr(0, 3), u"|ef");
    EXPECT_EQ(Call(u"DeleteLine", {Long(1)}), 0);
    EXPECT_EQ(BodyText().substr(0, 2), u"ef");
}

TEST_F(EditAutomationTest, EmptyLinesGoInBeforeOrAfterTheCaretsLineAndAPageBreakIsReleased) {
    SetBodyText(u"ab\fcd");
    PlaceCaretAt(1);
    // The second argument picks the side: 0 puts the empty line before the caret's line, 1 after
    // it.
    EXPECT_EQ(Call(u"InsertLine", {Long(1), Long(0)}), 0);
    EXPECT_EQ(BodyText().substr(0, 6), u"|ab^cd");
    // The caret keeps its place before "b".
    EXPECT_EQ(Body()->GetChar(EditRoot().GetCaret().GetCharIndex()), u'b');
    const auto releasePageBreak = [this] {
        kelto::CMacroValue released;
        Invoke(EditRoot().DispatchPart(), u"ReleasePageBreak", kMethod, {}, released);
        return released.ToLong();
    };
    // The first call turns '^' into an ordinary paragraph break and answers 1. The second finds no
    // page break left and answers 0, without changing the text.
    EXPECT_EQ(releasePageBreak(), 1);
    EXPECT_EQ(BodyText().substr(0, 6), u"|ab|cd");
    EXPECT_EQ(releasePageBreak(), 0);
    EXPECT_EQ(Call(u"InsertLine", {Long(1), Long(1)}), 0);
    EXPECT_EQ(BodyText().substr(0, 7), u"|ab||cd");
    // Compared by character rather than by index, because a break can bring further units with it
    // and the shift is then more than one per line.
    EXPECT_EQ(Body()->GetChar(EditRoot().GetCaret().GetCharIndex()), u'b');
}

TEST_F(EditAutomationTest, ClearFieldEmptiesTheInputFieldAtTheCaret) {
    SetBodyText(u"abcd");
    CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
    fields.Init(Body(), nullptr);
    // The field goes in at index 2, between "b" and "c", with "123" as its content. Its returned
    // length is needed below to place the caret behind it.
    const int32_t fieldLength = fields.InsertField(2, 50, 0, 0, nullptr, 0, 1, 0, 3, u"123", nullptr, nullptr);
    ASSERT_GT(fieldLength, 0);
    // The field was written straight into the text store, so the layout is reset and run again and
    // the view state synchronised before the caret is moved; the order matters.
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    EditRoot().SyncViewState();
    // No field at the text's start.
    PlaceCaretAt(0);
    EXPECT_EQ(Call(u"ClearField"), kOtherFailure);
    PlaceCaretAt(2 + fieldLength);
    EXPECT_EQ(Call(u"ClearField"), 0);
    // The content is gone but the field itself remains: the caret is expected behind its remaining
    // codes, counted from index 2.
    EXPECT_EQ(fields.GetParamTextLength(2, 1), 0);
    EXPECT_EQ(EditRoot().GetCaret().GetCharIndex(), 2 + fields.GetFieldCodeLength(2));
}

// In the frame selection Delete deletes frames, never text: without an editing controller to
// delete them nothing is deleted.
TEST_F(EditAutomationTest, DeleteInFrameSelectionLeavesTheText) {
    SetBodyText(u"abc");
    ASSERT_EQ(Control().SetFunctionMode(6), 1);
    // The cursor reports 0 for nothing deleted, and the Delete member turns that into 502. Both
    // levels are checked in the same mode.
    EXPECT_EQ(EditRoot().GetEditCursor().DeleteAtCaret(EditRoot().GetCaret(), 1), 0);
    EXPECT_EQ(Call(u"Delete", {Long(1)}), kOtherFailure);
    EXPECT_EQ(BodyText().substr(0, 3), u"abc");
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
}

TEST_F(EditAutomationTest, DeleteWithAModeKeepsTheInsertModeAsItWas) {
    SetBodyText(u"abc");
    for (const int32_t mode : {2, 3, 7}) {
        // Set again on every pass, so that a mode which left the setting changed is reported by
        // itself and does not spoil the next. Whether the deletion succeeds is not tested.
        EditRoot().GetEditSetup().SetInsertMode(0);
        static_cast<void>(Call(u"Delete", {Long(1), Long(mode)}));
        EXPECT_EQ(EditRoot().GetEditSetup().GetInsertMode(), 0) << mode;
    }
}

TEST_F(EditAutomationTest, SelectAllAlwaysAnswersTrueAndSelectsTheWholeText) {
    SetBodyText(u"abc\ndef");
    PlaceCaretAt(2);
    EXPECT_EQ(Call(u"SelectAll", {Long(1), Bool(true)}), 1);
    const CRangeUnit* range = EditRoot().GetCaret().GetCurrentRange();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->GetRangeType(), CRangeUnit::kTypeWholeText);
    EXPECT_EQ(range->GetStartPos().CharIndex, 0);
    // "abc\ndef" has 7 units, and 7 is a lower bound because the paragraph break may occupy more
    // than one unit in the store.
    EXPECT_GE(range->GetEndPos().CharIndex, 7);
    // In function mode 9 no range can be made: still true.
    ASSERT_EQ(Control().SetFunctionMode(9), 1);
    // The answer 1 therefore does not prove that a selection exists; a caller who needs to know
    // has to look at the caret's current range.
    EXPECT_EQ(Call(u"SelectAll", {Long(2), Bool(false)}), 1);
}

TEST_F(EditAutomationTest, PositionsAndHighlights) {
    SetBodyText(u"abc\ndef");
    EXPECT_EQ(Call(u"xvlRelativeLineToAbsoluteLine", {Long(1), Long(1)}), 1);
    EXPECT_EQ(Call(u"xvlRelativeLineToAbsoluteLine", {Long(2), Long(1)}), 2);
    // The smallest 32-bit value is tried in each position in turn, since subtracting from it would
    // overflow. The member must answer 0 rather than a wrapped line number.
    EXPECT_EQ(Call(u"xvlRelativeLineToAbsoluteLine", {Long(1), Long(INT32_MIN)}), 0);
    EXPECT_EQ(Call(u"xvlRelativeLineToAbsoluteLine", {Long(INT32_MIN), Long(1)}), 0) << "no line below the first";
    EXPECT_EQ(Call(u"Hilight", {Bool(false)}), 1);
    kelto::CMacroValue position;
    Invoke(EditRoot().DispatchPart(), u"xvlGetPosition", kMethod, {Long(1), Long(2), Long(1), Long(1)}, position);
    kelto::MacroArray* elements = position.GetArray();
    ASSERT_NE(elements, nullptr);
    // The answer is an array with text keys, here the page number and the horizontal position. The
    // Japanese keys are part of the interface and must match exactly.
    EXPECT_EQ(elements->Slot(std::u16string(u"ページ番号")).ToLong(), 1);
    EXPECT_GT(elements->Slot(std::u16string(u"X方向位置")).ToDouble(), 0.0);
}

// Without the transfer layer its members raise the not-implemented error whatever their
// arguments, and change nothing.
TEST_F(EditAutomationTest, ATransferMemberWithoutTheTransferLayerRaisesNotImplemented) {
    const std::u16string before = BodyText();
    kelto::CMacroValue result;
    try {
        Invoke(EditRoot().DispatchPart(), u"xvlCopySummarizeContents", kMethod, {Text(u"a")}, result);
        // Reached only if the call returns normally, which would mean that no error was raised.
        ADD_FAILURE() << "no error";
    } catch (const kelto::CMacroException& error) {
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kNotImplemented);
        // Clears the macro error state once the code has been read; catching the C++ exception is
        // not relied on to do that.
        kelto::ResetMacroError();
    }
    EXPECT_TRUE(kelto::IsEmptyValue(result));
    EXPECT_EQ(BodyText(), before);
}

TEST_F(EditAutomationTest, NextTabStopDistanceShrinksAlongTheTextAndIsWholeRightAfterATab) {
    SetBodyText(u"\tabc");
    const auto distanceAt = [this](int32_t index) {
        PlaceCaretAt(index);
        kelto::CMacroValue result;
        Invoke(EditRoot().DispatchPart(), u"NextTabStopDistance", kGet, {}, result);
        EXPECT_EQ(result.GetType(), kelto::macro_type::kDouble) << index;
        return result.ToDouble();
    };
    // In "\tabc" index 0 is before the tab, 1 is behind it and 2 is behind "a". The width of "a"
    // has used up part of the cell, so the third distance must be the smallest.
    const double atStart = distanceAt(0);
    const double afterTab = distanceAt(1);
    const double inside = distanceAt(2);
    EXPECT_GT(atStart, 0.0);
    // The tab ends on a stop: from there the next stop is a whole tab cell on, as from the start.
    EXPECT_DOUBLE_EQ(afterTab, atStart);
    EXPECT_GT(inside, 0.0);
    EXPECT_LT(inside, afterTab);
}

TEST_F(EditAutomationTest, NoRuledLineMakerExistsUntilOneIsMade) {
    kelto::CMacroValue result;
    Invoke(EditRoot().DispatchPart(), u"KeisenMakeExist", kGet, {}, result);
    EXPECT_EQ(result.ToLong(), 0);
}

// A host keeps both faces; the control lets the engine go: the engine parts go at once, calls
// through the kept faces answer nothing, and the last releases free what is left.
TEST_F(EditAutomationTest, KeptEditAndCursorAnswerNothingOnceTheControlLetThemGo) {
    CEditPublic& root = EditRoot();
    // Both counted pointers are taken while the engine is alive. The plain reference to the root
    // holds no count and must not be used after DestroyEngine.
    plat::ComPtr<kelto::CDispatchPart> edit = root.GetDispatch();
    plat::ComPtr<kelto::CDispatchPart> cursor = root.GetCaret().GetDispatch();
    Control().DestroyEngine();
    EXPECT_EQ(Control().GetEditRoot(), nullptr);
    kelto::CMacroValue result;
    Invoke(*edit, u"Insert", kMethod, {Text(u"abc")}, result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
    Invoke(*edit, u"SelectAll", kMethod, {Long(1), Bool(true)}, result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
    // Called by id with no name. The temporary frame lives until the end of this statement, long
    // enough for the call.
    cursor->InvokeByDispid(1, nullptr, kGet, *std::make_unique<kelto::CMacroArgs>(0), result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
    // Gives up the edit face while the cursor face is still held, so the next call shows that the
    // cursor does not need it to answer safely with an empty value.
    edit.Reset();
    cursor->InvokeByDispid(1, nullptr, kGet, *std::make_unique<kelto::CMacroArgs>(0), result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
}

TEST_F(EditAutomationTest, AKeptCaretOutlivesItsEditRootReplacedByANewOne) {
    plat::ComPtr<kelto::CDispatchPart> cursor = EditRoot().GetCaret().GetDispatch();
    // Drops the edit root alone, leaving the control and its engine in place, so GetEditRoot can
    // supply a new root for the same control.
    Control().SetEditRoot(nullptr);
    CEditPublic* fresh = GetEditRoot(Control());
    ASSERT_NE(fresh, nullptr);
    // The address comparison is meaningful because the old face is still held: its memory cannot
    // have been reused for the new caret.
    EXPECT_NE(&fresh->GetCaret().DispatchPart(), cursor.Get());
    kelto::CMacroValue result;
    cursor->InvokeByDispid(1, nullptr, kGet, *std::make_unique<kelto::CMacroArgs>(0), result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
    EXPECT_EQ(Call(u"Insert", {Text(u"z")}), 0);
}

// Uses its own engine instead of the fixture because the test has to destroy the control midway,
// while the two kept pointers are still in scope.
TEST(EditAutomationLifetimeTest, KeptFacesOutliveTheControlItself) {
    auto engine = std::make_unique<FixedEngine>();
    ASSERT_EQ(engine->Create(), 1);
    CEditPublic* root = GetEditRoot(engine->Control());
    ASSERT_NE(root, nullptr);
    plat::ComPtr<kelto::CDispatchPart> cursor = root->GetCaret().GetDispatch();
    plat::ComPtr<kelto::CDispatchPart> edit = root->GetDispatch();
    // From here on root is dangling, and the two counted pointers are all that may be used.
    engine.reset();
    kelto::CMacroValue result;
    Invoke(*edit, u"Delete", kMethod, {Long(1), Long(2)}, result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
    // The caret's shell goes last, after its edit root's.
    edit.Reset();
    cursor->InvokeByDispid(1, nullptr, kGet, *std::make_unique<kelto::CMacroArgs>(0), result);
    EXPECT_TRUE(kelto::IsEmptyValue(result));
}

TEST_F(EditAutomationTest, AnInsertIsOneStepThatUndoTakesBack) {
    SetBodyText(u"xy");
    const std::u16string before = BodyText();
    CUndoJournal* journal = Control().GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    const int32_t steps = journal->GetUndoCount();
    EXPECT_EQ(Call(u"Insert", {Text(u"abc")}), 0);
    // Three typed letters add one journal step, not three, so the single Undo below must remove
    // "abc" completely and give back the text seen before the insert.
    EXPECT_EQ(journal->GetUndoCount(), steps + 1);
    EXPECT_EQ(journal->Undo(), 1);
    EXPECT_EQ(BodyText(), before);
}

}  // namespace
}  // namespace vlk::testing::edit_automation
