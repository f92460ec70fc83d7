// Typing at the caret: a burst of keys becomes one insertion and one macro record, the input
// fields' filters and the switch to field input, the breaks with their macro steps, and the
// held-back units that go in before anything else happens.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/field_edit_object.h"
#include "control/editing/macro_step.h"
#include "control/layout/line_record_queries.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk {
namespace {

using testing::DocumentState;
using testing::FieldController;
using testing::ImeView;
using testing::TypingTest;

// Drives typing and breaks through the fixture and checks the text, the caret, the error code, the
// beeps and the macro records. Units typed while another key waits are held back and go in as one
// run with the next unit typed when none waits, or ahead of a break, a caret move or a mode
// change. Other tests put a document, controller or view site on the root to make it refuse, enter
// field input or count notices. Those sites are locals, so each is taken off again before it goes
// out of scope.
TEST_F(TypingTest, KeysTypedWhileMoreWaitGoInAsOneRunWithOneMacroRecord) {
    SetBodyText(u"本文");
    KeyWaits();
    EXPECT_EQ(Type(u"a"), 1);
    EXPECT_EQ(Type(u"b"), 1);
    EXPECT_EQ(BodyText(), u"本文");  // held back so far
    // No key waits any more, so the next unit is not held back: it joins a and b, and the three go
    // in together.
    KeyTaken();
    EXPECT_EQ(Type(u"c"), 1);
    EXPECT_EQ(BodyText(), u"abc本文");
    // Three Type calls leave a single record, which carries the whole run.
    ASSERT_EQ(log_.strings.size(), 1u);
    EXPECT_EQ(log_.strings[0].function, 1207);
    EXPECT_EQ(log_.strings[0].type, 8);
    EXPECT_EQ(log_.strings[0].text, u"abc");
    EXPECT_EQ(Type(u"d"), 1);  // the caret follows the run
    EXPECT_EQ(BodyText(), u"abcd本文");
}

TEST_F(TypingTest, AKeyWithControlHeldGoesInAtOnce) {
    SetBodyText(u"本文");
    KeyWaits();
    // 0x11 is the virtual key code of Ctrl, and the high bit of a key state means that the key is
    // down. With a key waiting, the unit would be held back but for this.
    plat::win::SetKeyState(0x11, static_cast<int16_t>(0x8000));
    EXPECT_EQ(Type(u"a"), 1);
    // Released before the checks, so that a failing one doesn't leave Ctrl down for later tests.
    plat::win::SetKeyState(0x11, 0);
    EXPECT_EQ(BodyText(), u"a本文");
    ASSERT_EQ(log_.strings.size(), 1u);
    EXPECT_EQ(log_.strings[0].text, u"a");
}

TEST_F(TypingTest, LooseItemUnitsAreRefusedAndTheTextStaysWhole) {
    SetBodyText(u"本文");
    // The literal is split after \x1C because a hex escape takes in every hex digit that follows:
    // written in one piece, the b would be read as part of the number.
    for (const std::u16string_view units : {u"\x1E", u"a\x1C" u"b", u"\x1F"}) {
        EXPECT_EQ(Type(units), 0);
        EXPECT_EQ(root_->GetEditCursor().GetError(), 204);
        // The run is refused whole: the a in front of 0x1C doesn't go in either.
        EXPECT_EQ(BodyText(), u"本文");
    }
}

TEST_F(TypingTest, HeldBackUnitsGoInBeforeABreak) {
    SetBodyText(u"本文");
    KeyWaits();
    EXPECT_EQ(Type(u"x"), 1);
    CMacroStep step;
    EXPECT_EQ(root_->GetEditCursor().InsertBreak(root_->GetCaret(), CEditParaCursor::kBreakTab, &step), 1);
    EXPECT_EQ(BodyText(), u"x\t本文");
    // The step tells of the tab alone, although the same call also put in the held-back x.
    EXPECT_EQ(step.commandId, 1211);
}

TEST_F(TypingTest, HeldBackUnitsGoInBeforeAMoveOrAModeChange) {
    struct Case {
        const char* name;
        // The action that has to bring the held-back unit into the text before it does its own
        // work.
        std::function<void(CEditPublic&, CVireonControl&)> next;
    };
    const Case cases[] = {
        {"a caret move", [](CEditPublic& root, CVireonControl&) { static_cast<void>(root.GetCaret().Move(3, 0)); }},
        {"a mode change", [](CEditPublic&, CVireonControl& control) { ASSERT_EQ(control.SetFunctionMode(5), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode change case leaves function mode 5, in which typing is refused, so each round
        // starts from mode 1.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
        SetBodyText(u"本文");
        PlaceCaret(0);
        KeyWaits();
        EXPECT_EQ(Type(u"x"), 1);
        // Shows that x is still held back, so the next check proves that the action itself put it
        // in.
        EXPECT_EQ(BodyText(), u"本文");
        c.next(*root_, Control());
        EXPECT_EQ(BodyText(), u"x本文");
        // Ends the waiting state, so the next round sets up its text with no key pending.
        KeyTaken();
    }
}

TEST_F(TypingTest, ABreakTheDocumentRefusesBeepsAndLeavesTheCaret) {
    struct Case {
        const char* name;
        uint32_t stateWord;
        int32_t kind;
        int32_t step;  // the macro step afterwards: the break's own, no caret move
    };
    const Case cases[] = {
        {"a tab, editing disapproved", IEditDocumentSite::kDisapproveEditingBit, CEditParaCursor::kBreakTab, 1211},
        {"a paragraph break, editing disapproved", IEditDocumentSite::kDisapproveEditingBit,
         CEditParaCursor::kBreakParagraph, 1727},
        {"a page break in correction mode", IEditDocumentSite::kCorrectionModeBit, CEditParaCursor::kBreakPage, 1208},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(u"abcd");
        PlaceCaret(2);
        DocumentState document;
        document.word = c.stateWord;
        root_->SetDocumentSite(&document);
        log_.beeps = 0;
        CMacroStep step;
        // The return value is left open here; the refusal is read from the unchanged text and
        // caret, the step and the beep.
        static_cast<void>(root_->GetEditCursor().InsertBreak(root_->GetCaret(), c.kind, &step));
        root_->SetDocumentSite(nullptr);
        EXPECT_EQ(BodyText(), u"abcd");
        EXPECT_EQ(root_->GetCaret().GetCharIndex(), 2);
        // The step is filled in even though nothing was inserted.
        EXPECT_EQ(step.commandId, c.step);
        EXPECT_EQ(log_.beeps, 1);
    }
}

TEST_F(TypingTest, BreaksInsertTheirUnitsAndFillTheirMacroSteps) {
    struct Case {
        int32_t kind;
        std::u16string text;
        int32_t command;
    };
    const Case cases[] = {
        {CEditParaCursor::kBreakTab, u"ab\tcd", 1211},
        {CEditParaCursor::kBreakParagraph, u"ab\ncd", 1727},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetBodyText(u"abcd");
        PlaceCaret(2);
        CMacroStep step;
        ASSERT_EQ(root_->GetEditCursor().InsertBreak(root_->GetCaret(), c.kind, &step), 1);
        EXPECT_EQ(BodyText(), c.text);
        EXPECT_EQ(step.commandId, c.command);
        // A tab and a paragraph end are one unit each, so the caret goes from 2 to 3.
        EXPECT_EQ(root_->GetCaret().GetCharIndex(), 3);
    }
}

TEST_F(TypingTest, AfterANumericFieldADigitEntersFieldInputAndALetterIsRefused) {
    struct Case {
        const char* name;
        std::u16string typed;
        // Whether the controller agrees to begin field input. If it doesn't, the digit goes in as
        // plain typing and the function mode stays 1.
        bool fieldBegins;
        int32_t result;
        int32_t error;
        int32_t mode;  // the function mode afterwards
        int beeps;
    };
    const Case cases[] = {
        {"a digit", u"1", true, 1, 0, 14, 0},
        {"a digit, the field refusing input", u"1", false, 1, 0, 1, 0},
        {"a letter", u"a", true, 0, 218, 1, 2},  // the refusal beeps, and so does the failed insertion
        {"a comma", u",", true, 0, 218, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case ends in mode 14, so the mode is put back before the next text is set.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
        SetBodyText(u"B");
        CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
        fields.Init(Body(), nullptr);
        // Puts a field of kind 50 in front of B and answers the length of its code, which is also
        // the index right behind it.
        const int32_t fieldLength = fields.InsertField(0, 50, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr);
        ASSERT_GT(fieldLength, 0);
        // The field was written straight to the text store, so the lines are laid out anew before
        // the caret is placed among them.
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        FieldController controller;
        controller.begins = c.fieldBegins;
        root_->SetControllerSite(&controller);
        PlaceCaret(fieldLength);  // right after the field's code
        log_.beeps = 0;
        // Drops what earlier steps or rounds left, so that an expected error of 0 speaks for this
        // typing only.
        root_->GetEditCursor().ClearError();
        EXPECT_EQ(Type(c.typed), c.result);
        EXPECT_EQ(root_->GetEditCursor().GetError(), c.error);
        EXPECT_EQ(Control().GetFunctionMode(), c.mode);
        EXPECT_EQ(log_.beeps, c.beeps);
        const std::u16string text = BodyText();
        // An accepted digit stands between the field's code and B, giving "1B", whether or not
        // field input began; after a refusal only B is there.
        EXPECT_EQ(text.substr(static_cast<size_t>(fieldLength)), c.result == 1 ? c.typed + u"B" : u"B");
        root_->SetControllerSite(nullptr);
    }
}

TEST_F(TypingTest, TheCaretContextTellsAnItemEndingInAnInputFieldAndFieldMode) {
    struct Case {
        const char* name;
        int32_t fieldKind;  // a field of this kind after the first character; 0 none
        uint32_t stateWord;
        int32_t context;
    };
    const Case cases[] = {
        {"plain text", 0, 0, 1},
        {"the caret's item ends in a date field", 51, 0, 2},
        {"the caret's item ends in a text field", 49, 0, 2},
        {"the caret's item ends in a field of another kind", 60, 0, 1},
        {"field mode", 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(u"AB");
        if (c.fieldKind != 0) {
            CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
            fields.Init(Body(), nullptr);
            // The field goes in between A and B, so the caret placed at 0 is on the item that the
            // field ends.
            ASSERT_GT(fields.InsertField(1, static_cast<uint16_t>(c.fieldKind), 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr), 0);
            ASSERT_EQ(Manager().ResetLayout(0), 1);
            ASSERT_EQ(Manager().LayoutAll(), 1);
        }
        PlaceCaret(0);
        // The caret is prepared while no document site is set, so the state word under test bears
        // only on the context query.
        ASSERT_EQ(root_->GetEditCursor().PrepareCaret(root_->GetCaret()), 1);
        DocumentState document;
        // Bit 0 of the state word is what turns the answer into 3, with no field in the text at
        // all.
        document.word = c.stateWord;
        root_->SetDocumentSite(&document);
        EXPECT_EQ(root_->GetCaretContext(), c.context);
        root_->SetDocumentSite(nullptr);
    }
}

TEST_F(TypingTest, OutsideTheEditingModesTypingIsRefusedWithABeep) {
    SetBodyText(u"本文");
    ASSERT_EQ(Control().SetFunctionMode(5), 1);
    EXPECT_EQ(Type(u"a"), 0);
    EXPECT_EQ(root_->GetEditCursor().GetError(), 101);
    // The refusal leaves two codes: 101 as the cursor's error and 500 as its edit result.
    EXPECT_EQ(root_->GetEditCursor().GetEditResult(), 500);
    EXPECT_EQ(log_.beeps, 1);
    EXPECT_EQ(BodyText(), u"本文");
    // Refused typing leaves no macro record behind.
    EXPECT_TRUE(log_.strings.empty());
}

TEST_F(TypingTest, ARefusedInsertionBeepsAndRefreshesTheInputMethod) {
    SetBodyText(u"本文");
    PlaceCaret(1);
    DocumentState document;
    document.word = 1u << 29;  // editing disapproved
    root_->SetDocumentSite(&document);
    ImeView view;
    root_->SetViewSite(&view);
    EXPECT_EQ(Type(u"a"), 0);
    EXPECT_EQ(root_->GetEditCursor().GetError(), 102);
    EXPECT_EQ(log_.beeps, 1);
    // One refused insertion asks the view for exactly one refresh.
    EXPECT_EQ(view.imeRefreshes, 1);
    EXPECT_EQ(BodyText(), u"本文");
    root_->SetViewSite(nullptr);
    root_->SetDocumentSite(nullptr);
}

TEST_F(TypingTest, InFunctionModeNineTheProofreadingObjectHearsOfEveryEdit) {
    struct Case {
        int32_t mode;
        int notices;
    };
    for (const Case& c : {Case{1, 0}, Case{9, 1}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(Control().SetFunctionMode(c.mode), 1);
        SetBodyText(u"本文");
        PlaceCaret(0);
        // A new state in each round, so the notices counted are those of one insertion.
        DocumentState document;
        root_->SetDocumentSite(&document);
        EXPECT_EQ(Type(u"a"), 1);
        EXPECT_EQ(BodyText(), u"a本文");
        // The text comes out the same in both modes; only mode 9 passes a notice on.
        EXPECT_EQ(document.proofreadingNotices, c.notices);
        root_->SetDocumentSite(nullptr);
    }
}

TEST_F(TypingTest, AnInsertionBeyondTheLinesTextIsPaddedWithSpacesToItsColumn) {
    struct Case {
        const char* name;
        std::u16string text;
        int32_t fillers;  // filler items after the first line's text
        int32_t item;
        std::u16string after;
        int32_t position;
    };
    // The spaces added are the item, once held to the line, less the text's length: item 4 over
    // "ab" needs two and answers position 4. With no fillers the huge item is held to 3, so one
    // space is enough. Item 1 has text of its own and leaves everything as it is.
    const Case cases[] = {
        {"two fillers on from the text's end", u"ab", 2, 4, u"ab  ", 4},
        {"the item just past the text's end", u"ab", 0, 3, u"ab ", 3},
        {"an item far beyond the line is held to it", u"ab", 0, 1000000000, u"ab ", 3},
        {"the break stays after the spaces", u"ab\ncd", 1, 4, u"ab  \ncd", 4},
        {"an item with text needs none", u"ab", 2, 1, u"ab", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(c.text);
        CEditParaCursor& cursor = root_->GetEditCursor();
        ASSERT_EQ(cursor.SelectText(0), 1);
        ASSERT_EQ(cursor.SeekPara(0), 0);
        CALineItemArray* items = cursor.GetParaLineLayout(0);
        ASSERT_NE(items, nullptr);
        CALineItem filler;
        // A filler takes up a place on the line but has no position in the text, so spaces must be
        // written before a position there can be answered.
        filler.Pos = -1;
        filler.Code = u' ';
        for (int32_t i = 0; i < c.fillers; ++i) ASSERT_EQ(AppendFillerItem(*items, filler), 1);
        // Despite its name the search changes the text: it writes the missing spaces first and
        // then answers the position behind them.
        EXPECT_EQ(cursor.FindPosNear(c.item, 0), c.position);
        EXPECT_EQ(BodyText(), c.after);
    }
}

}  // namespace
}  // namespace vlk
