// Delete, BackSpace and Undelete at the caret by the insert mode, their element checks with the
// host's question before a footnote goes, the line deletions' checks, the page breaks set and
// released, the break codes that end a line and the column-keeping overwrite.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/macro_step.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_position_table.h"
#include "tests/support/test_allocator.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk {
namespace {

using testing::DocumentState;
using testing::EventLog;
using testing::TypingTest;

// Edits small bodies and reads back the text, the caret's index, the edit cursor's error code and
// what the host or the controller was told. Most tests go through the fixture's helpers, which
// work on the root's one caret, while others make a CParaCursor over the same text and edit below
// the caret. The bits of document_.word put the document into a mode that refuses some edits.
// Tests that change the text below the caret bring the view state up to date before they place the
// caret again.
constexpr uint32_t kFieldModeBit = 1u << 0;
constexpr uint32_t kCorrectionModeBit = 1u << 1;
constexpr uint32_t kDisapproveEditingBit = 1u << 29;

// The host's side of the questions the control asks: each is logged and answered alike.
class AnsweringLog : public EventLog {
public:
    int32_t InquireInstruction(uint32_t messageCode, int32_t, uintptr_t) override {
        questions.push_back(messageCode);
        return answer;
    }
    std::vector<uint32_t> questions;
    // Tests set this before the edit. Of the answers used here only 5 lets a footnote go, while 0
    // and 1 keep it.
    int32_t answer = 0;
};

class DeletionTest : public TypingTest {
protected:
    void SetUp() override {
        TypingTest::SetUp();
        // From here on the control reports to host_, so the beeps and questions of these tests are
        // read there and not from log_.
        Control().SetEventSink(&host_);
        root_->SetDocumentSite(&document_);
    }
    void TearDown() override {
        // document_ belongs to this fixture, so the root lets go of it before the base class takes
        // the rest down.
        root_->SetDocumentSite(nullptr);
        TypingTest::TearDown();
    }

    CEditParaCursor& Cursor() { return root_->GetEditCursor(); }
    CEditCaret& Caret() { return root_->GetCaret(); }
    int Delete(int32_t count = 1) {
        // The cursor keeps its last error, so it is cleared first and GetError afterwards tells of
        // this call alone.
        Cursor().ClearError();
        return Cursor().DeleteAtCaret(Caret(), count);
    }
    int Backspace(int32_t count = 1) {
        Cursor().ClearError();
        return Cursor().BackspaceAtCaret(Caret(), count);
    }
    int Undelete(bool all) {
        Cursor().ClearError();
        return Cursor().UndeleteAtCaret(Caret(), all);
    }
    void SetInsertMode(int32_t word) { root_->GetEditSetup().SetInsertMode(word); }
    // A field of the kind at pos with one shown parameter; the body laid out again.
    int32_t AddField(int32_t pos, uint16_t kind, uint32_t flags, const std::u16string& text,
                     uint16_t paramFlags = CTextFieldAccess::kVisibleParam) {
        // Returns the field's whole length in units, codes included. Callers use it to find the
        // place behind the field: a field put in at 2 ends at 2 + length.
        CParaCursor cursor(State());
        EXPECT_EQ(cursor.SeekPara(0), 0);
        const int32_t length = cursor.InsertField(pos, kind, 0xFFFF, flags, nullptr, 0, 0, paramFlags,
                                                  static_cast<int32_t>(text.size()), text.data(), nullptr, true);
        EXPECT_GT(length, 0);
        // The insertion went straight into the text, so the old layout no longer matches it. The
        // order matters: drop the layout, make it again, then let the view state follow, and only
        // then place a caret.
        EXPECT_EQ(Manager().ResetLayout(0), 1);
        EXPECT_EQ(Manager().LayoutAll(), 1);
        root_->SyncViewState();
        return length;
    }

    AnsweringLog host_;
    DocumentState document_;
};

TEST_F(DeletionTest, UndeleteOfEverythingPutsBackWhatDeleteAndBackSpaceTookAsItStood) {
    SetBodyText(u"abxc");
    PlaceCaret(2);
    // Delete takes the x at 2 and BackSpace then the b at 1, which makes two runs in the buffer.
    // Undelete(true) puts both back at once and leaves the buffer empty.
    ASSERT_EQ(Delete(), 1);
    ASSERT_EQ(Backspace(), 1);
    ASSERT_EQ(BodyText(), u"ac");
    EXPECT_EQ(Undelete(true), 1);
    EXPECT_EQ(BodyText(), u"abxc");
    EXPECT_TRUE(Cursor().GetUndeleteBuffer().IsEmpty());
    // Each run alone: the BackSpace run leaves the caret after it, the Delete run before it.
    PlaceCaret(2);
    ASSERT_EQ(Delete(), 1);
    ASSERT_EQ(Backspace(), 1);
    // The run taken last comes back first: b goes in at 1 with the caret after it, at 2. The x
    // then goes in at 2 with the caret before it, so the index stays 2.
    EXPECT_EQ(Undelete(false), 1);
    EXPECT_EQ(Caret().GetCharIndex(), 2);
    EXPECT_EQ(Undelete(false), 1);
    EXPECT_EQ(Caret().GetCharIndex(), 2);
    EXPECT_EQ(BodyText(), u"abxc");
    // Both runs are used up, so a third call finds the buffer empty and answers 302.
    EXPECT_EQ(Undelete(false), 0);
    EXPECT_EQ(Cursor().GetError(), 302);
}

TEST_F(DeletionTest, TheBufferHoldsTwoHundredUnitsAndUndeleteChecksItFirst) {
    SetBodyText(std::u16string(210, u'a'));
    PlaceCaret(0);
    // 201 of the 210 units go, one more than the buffer holds. The deletion itself succeeds, but
    // Undelete then has nothing to offer and answers 302 as for an empty buffer.
    ASSERT_EQ(Delete(201), 1);
    EXPECT_EQ(BodyText().size(), 9u);
    EXPECT_EQ(Undelete(true), 0);
    EXPECT_EQ(Cursor().GetError(), 302);
    // An empty buffer answers 302 even while the document refuses every edit.
    document_.word = kDisapproveEditingBit;
    EXPECT_EQ(Undelete(false), 0);
    EXPECT_EQ(Cursor().GetError(), 302);
    document_.word = 0;
    SetBodyText(u"abc");
    PlaceCaret(0);
    ASSERT_EQ(Delete(2), 1);
    // Overwrite mode refuses with 212 and must not use up the run: the same call succeeds once
    // insert mode is back.
    SetInsertMode(CEditParaCursor::kInsertModeOverwrite);
    EXPECT_EQ(Undelete(true), 0);
    EXPECT_EQ(Cursor().GetError(), 212);
    SetInsertMode(CEditParaCursor::kInsertModeInsert);
    EXPECT_EQ(Undelete(true), 1);
    EXPECT_EQ(BodyText(), u"abc");
}

TEST_F(DeletionTest, ARunThatCannotGoBackInStaysInTheBuffer) {
    SetBodyText(u"axb");
    PlaceCaret(1);
    ASSERT_EQ(Delete(), 1);
    // In field mode the insertion is refused with 103. The run may leave the buffer only after it
    // is in the text, or the deleted character would be lost for good.
    document_.word = kFieldModeBit;
    EXPECT_EQ(Undelete(false), 0);
    EXPECT_EQ(Cursor().GetError(), 103);
    EXPECT_FALSE(Cursor().GetUndeleteBuffer().IsEmpty());
    document_.word = 0;
    EXPECT_EQ(Undelete(false), 1);
    EXPECT_EQ(BodyText(), u"axb");
}

TEST_F(DeletionTest, BackSpaceAtTheTextsStartFindsNothing) {
    SetBodyText(u"ab");
    PlaceCaret(0);
    EXPECT_EQ(Backspace(), 0);
    EXPECT_EQ(Cursor().GetError(), 219);
    EXPECT_EQ(BodyText(), u"ab");
}

TEST_F(DeletionTest, OverwriteModeBlanksTheElementWithItsRecordAndTheThirdModeChangesNothing) {
    struct Case {
        const char* name;
        int32_t mode;
        std::u16string text;
        int32_t caret;
        bool forward;
        int result;
        std::u16string after;
        int32_t caretAfter;
        int32_t error;
    };
    // Blanking keeps columns, not units: あ is one unit of two columns and becomes two spaces, so
    // the text grows from 3 units to 4 and the caret moves from 1 to 3. In the third mode an
    // allowed deletion answers 1 but leaves text and caret alone.
    const Case cases[] = {
        {"Delete over a half-width character", 1, u"abc", 1, true, 1, u"a c", 2, 0},
        {"BackSpace over one", 1, u"abc", 2, false, 1, u"a c", 1, 0},
        {"a full-width character keeps its two columns", 1, u"aあc", 1, true, 1, u"a  c", 3, 0},
        {"a break is never blanked", 1, u"ab\ncd", 2, true, 0, u"ab\ncd", 2, 205},
        {"the third mode answers 1", 2, u"abc", 1, true, 1, u"abc", 1, 0},
        {"and BackSpace too", 2, u"abc", 1, false, 1, u"abc", 1, 0},
        {"but still refuses", 2, u"abc", 0, false, 0, u"abc", 0, 219},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the mode of the row before, so each text is put in under insert mode and the
        // row's own mode starts only at the edit.
        SetInsertMode(CEditParaCursor::kInsertModeInsert);
        SetBodyText(c.text);
        CTextAttrRecord bold = CTextAttrRecord::Blank();
        bold.SetBold(true);
        // The unit the edit is aimed at: the one at the caret for Delete, the one before it for
        // BackSpace. BackSpace at index 0 gives -1, which is why the attribute is set only from 0
        // up.
        const int32_t blanked = c.forward ? c.caret : c.caret - 1;
        if (blanked >= 0) {
            ASSERT_EQ(Body()->SetCharAttrs(blanked, 1, &bold), 1);
        }
        PlaceCaret(c.caret);
        SetInsertMode(c.mode);
        EXPECT_EQ(c.forward ? Delete() : Backspace(), c.result);
        EXPECT_EQ(BodyText(), c.after);
        EXPECT_EQ(Caret().GetCharIndex(), c.caretAfter);
        EXPECT_EQ(Cursor().GetError(), c.error);
        CTextAttrRecord record{};
        // Only overwrite mode writes a space, so only there is the record compared. The space has
        // to carry the bold of the character it replaced.
        if (c.result == 1 && c.mode == 1) {
            ASSERT_EQ(Body()->GetCharAttrs(blanked, 1, &record), 1);
            EXPECT_EQ(record, bold);
        }
    }
    SetInsertMode(CEditParaCursor::kInsertModeInsert);
}

TEST_F(DeletionTest, AFootnoteGoesOnlyWhenTheHostSaysSo) {
    struct Case {
        uint16_t kind;
        uint32_t question;
        int32_t answer;
        bool deleted;
    };
    // Each kind has a question of its own, and both are asked with a refusing answer and with 5.
    const Case cases[] = {
        {14, 0x01011BBC, 0, false},
        {14, 0x01011BBC, 5, true},
        {25, 0x0101235A, 1, false},
        {25, 0x0101235A, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetBodyText(u"ab");
        const int32_t length = AddField(1, c.kind, CTextFieldAccess::kHasParams, u"1");
        // Cleared after AddField, so the list compared below holds only what the deletion asked.
        host_.questions.clear();
        host_.answer = c.answer;
        host_.beeps = 0;
        // BackSpace right after the field takes the field whole, once the host agrees.
        PlaceCaret(1 + length);
        const std::u16string before = BodyText();
        EXPECT_EQ(Backspace(), c.deleted ? 1 : 0);
        EXPECT_EQ(host_.questions, std::vector<uint32_t>{c.question});
        // No beep even when the host declines. The refusal shows only in the result 0, the error
        // 214 and the unchanged text.
        EXPECT_EQ(host_.beeps, 0);
        if (c.deleted) {
            EXPECT_EQ(BodyText(), u"ab");
        } else {
            EXPECT_EQ(BodyText(), before);
            EXPECT_EQ(Cursor().GetError(), 214);
        }
    }
}

TEST_F(DeletionTest, DeleteBeforeAFieldTakesTheCharacterAlone) {
    SetBodyText(u"ab");
    const int32_t length = AddField(1, 14, CTextFieldAccess::kHasParams, u"1");
    host_.questions.clear();
    // The caret stands before a, and the field starts right after a. Delete takes the a alone, so
    // the host is not asked about the footnote.
    PlaceCaret(0);
    EXPECT_EQ(Delete(), 1);
    EXPECT_TRUE(host_.questions.empty());
    const std::u16string text = BodyText();
    // What is left is the whole field and the b, so no part of the field went with the a.
    ASSERT_EQ(text.size(), static_cast<size_t>(length + 1));
    EXPECT_EQ(text.back(), u'b');
}

// Fields that take no place on the line (no shown text of their own: their parameter is not
// shown) have no caret stop between them: BackSpace takes them one at a time from the nearest,
// also at the start of the text, and a Delete before them leaves the caret where it was.
TEST_F(DeletionTest, FieldsWithoutAPlaceOnTheLineGoOneAtATime) {
    SetBodyText(u"ab");
    // The last argument 0 keeps the parameter from being shown. The field meant to stand second
    // goes in first, and the next one put in at 0 pushes it back, so the text reads first, second,
    // ab.
    const int32_t second = AddField(0, 17, CTextFieldAccess::kHasParams, u"2", 0);
    const int32_t first = AddField(0, 17, CTextFieldAccess::kHasParams, u"1", 0);
    const std::u16string withBoth = BodyText();
    PlaceCaret(first + second);
    ASSERT_EQ(Backspace(), 1);
    // BackSpace took the field nearest to the caret, the second, and the first is still whole in
    // front of ab.
    EXPECT_EQ(BodyText(), withBoth.substr(0, static_cast<size_t>(first)) + u"ab");
    ASSERT_EQ(Backspace(), 1);
    EXPECT_EQ(BodyText(), u"ab");
    EXPECT_EQ(Backspace(), 0);
    EXPECT_EQ(Cursor().GetError(), 219);

    SetBodyText(u"abc");
    const int32_t one = AddField(2, 17, CTextFieldAccess::kHasParams, u"1", 0);
    const int32_t two = AddField(2 + one, 17, CTextFieldAccess::kHasParams, u"2", 0);
    PlaceCaret(1);
    ASSERT_EQ(Delete(), 1);
    EXPECT_EQ(BodyText().substr(0, 1), u"a");
    // Of abc and the two fields only the b is gone: the units a and c and both fields remain.
    EXPECT_EQ(BodyText().size(), static_cast<size_t>(2 + one + two));
    // The caret stands after the fields, never before the character in front of them.
    EXPECT_GT(Caret().GetCharIndex(), 0);
    ASSERT_EQ(Backspace(), 1);
    EXPECT_EQ(BodyText().size(), static_cast<size_t>(2 + one));
    // The second BackSpace takes the remaining field and stops there. The a in front of the fields
    // is still in the text.
    ASSERT_EQ(Backspace(), 1);
    EXPECT_EQ(BodyText(), u"ac");
}

TEST_F(DeletionTest, TheLineDeletionsRefuseByTheirChecks) {
    struct Case {
        const char* name;
        std::u16string text;
        int32_t caret;
        uint32_t state;
        int32_t deleteLine;   // DeleteLine's code, 0 when it deletes
        int32_t deleteRight;  // DeleteRight's
    };
    // The two codes of a row need not agree: field mode lets the whole line go but refuses the
    // right part with 104, and a line ending with code 13 keeps its line but gives up its right
    // part.
    const Case cases[] = {
        {"the text's last line when empty", u"ab\n", 3, 0, 204, 221},
        {"a line that ends with code 13", u"ab\rcd", 1, 0, 208, 0},
        {"field mode refuses the part of a line, not the line", u"ab\ncd", 1, kFieldModeBit, 0, 104},
        {"correction mode", u"ab\ncd", 1, kCorrectionModeBit, 106, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row runs twice on a fresh text, once for each deletion, so the first cannot change
        // what the second finds.
        for (const bool line : {true, false}) {
            SetBodyText(c.text);
            PlaceCaret(c.caret);
            // The mode goes on only after the text and the caret are in place, and off again
            // before the next text is set.
            document_.word = c.state;
            Cursor().ClearError();
            const int result = line ? Cursor().DeleteCaretLine(Caret()) : Cursor().DeleteLineRight(Caret());
            const int32_t code = line ? c.deleteLine : c.deleteRight;
            EXPECT_EQ(result, code == 0 ? 1 : 0) << line;
            EXPECT_EQ(Cursor().GetError(), code) << line;
            if (code != 0) {
                EXPECT_EQ(BodyText(), c.text) << line;
            }
            document_.word = 0;
        }
    }
}

// The first line of a box keeps DeleteLine away in the footnote text only (the check reads the
// line of the cursor's table: here the body's, named as either text).
TEST_F(DeletionTest, DeleteLineKeepsTheFirstLineOfAFootnoteBox) {
    SetBodyText(u"ab\ncd");
    PlaceCaret(0);
    // CheckDeleteLine is called directly here, so the caret's text has to be made current by hand
    // before the check can read a line of its table.
    ASSERT_EQ(Cursor().PrepareCaret(Caret()), 1);
    constexpr uint16_t kFootnoteText = 1;
    Cursor().ClearError();
    EXPECT_EQ(Cursor().CheckDeleteLine(0, kFootnoteText), 0);
    EXPECT_EQ(Cursor().GetError(), 220);
    Cursor().ClearError();
    EXPECT_EQ(Cursor().CheckDeleteLine(1, kFootnoteText), 1);
    EXPECT_EQ(Cursor().CheckDeleteLine(0, CTextPos::kBodyText), 1);
    EXPECT_EQ(Cursor().GetError(), 0);
}

TEST_F(DeletionTest, NoLineDeletionStartsNextToAValueField) {
    SetBodyText(u"abcd");
    const int32_t length = AddField(2, 50, CTextFieldAccess::kHasParams, u"12");
    const std::u16string before = BodyText();
    for (const bool left : {true, false}) {
        // The caret stands right behind the field. DeleteLineRight is refused too, although the
        // part to its right is only cd and holds no field.
        PlaceCaret(2 + length);
        Cursor().ClearError();
        EXPECT_EQ(left ? Cursor().DeleteLineLeft(Caret()) : Cursor().DeleteLineRight(Caret()), 0);
        EXPECT_EQ(Cursor().GetError(), 109);
        EXPECT_EQ(BodyText(), before);
    }
}

// The editing controller's side of a paragraph join or a line insertion: it logs the view's
// notices and counts the holds they leave open.
class JoinController : public IEditControllerSite {
public:
    void BeginParagraphViewUpdate() override {
        notices.push_back("notice");
        // A hold is open from here until either the controller takes the update over or the notice
        // is cancelled. Each test below expects 0 when the edit is over.
        held = 1;
    }
    bool UpdateJoinedParagraphView(CParaCursor&, int32_t line) override {
        notices.push_back("update " + std::to_string(line));
        if (takesOver) held = 0;
        // True tells the editing code that the controller has repainted, so no cancel is expected
        // after it. False leaves the repaint and the cancel to the editing code.
        return takesOver;
    }
    void CancelParagraphViewUpdate() override {
        notices.push_back("cancel");
        held = 0;
    }
    std::vector<std::string> notices;
    bool takesOver = false;
    int held = 0;
};

class DraftScreenView : public IEditViewSite {
public:
    int32_t DefaultScreenType() const override { return 0; }
};

enum class LineEdit { kDelete, kBackspace, kDeleteLine, kInsertLine, kEnter };

// The view is told before a join or a line insertion and the notice always ends: in the draft
// view the controller may take the update of a joined paragraph over, else the notice is
// cancelled after the repaint; on pages, a join that changes the lines of the paragraph's box
// repaints from the join on without the controller's update.
TEST_F(DeletionTest, AJoinOrALineInsertionTellsTheViewBeforeAndEndsTheNotice) {
    struct Case {
        const char* name;
        bool draft;
        std::u16string text;
        int32_t caret;
        LineEdit edit;
        bool takesOver;
        int result;
        std::u16string after;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"Delete at a paragraph's end", true, u"ab\ncd\nef", 5, LineEdit::kDelete, false, 1, u"ab\ncdef",
         {"notice", "update 1", "cancel"}},
        {"BackSpace at a paragraph's start, the controller updating the view", true, u"ab\ncd", 3,
         LineEdit::kBackspace, true, 1, u"abcd", {"notice", "update 0"}},
        {"a character joins nothing", true, u"ab\ncd", 1, LineEdit::kDelete, false, 1, u"a\ncd", {}},
        {"a fixed break stays", true, u"ab\rcd", 2, LineEdit::kDelete, false, 0, u"ab\rcd", {}},
        {"on pages the box lost a line", false, u"ab\ncd", 2, LineEdit::kDelete, true, 1, u"abcd",
         {"notice", "cancel"}},
        {"DeleteLine joins what stood around the line", true, u"ab\ncd\nef", 4, LineEdit::kDeleteLine, true, 1,
         u"ab\nef", {"notice", "update 1"}},
        {"DeleteLine of the last empty line is refused first", true, u"ab\n", 3, LineEdit::kDeleteLine, true, 0,
         u"ab\n", {}},
        {"an inserted line scrolls no draft view", true, u"ab\ncd", 4, LineEdit::kInsertLine, true, 1,
         u"ab\n\ncd", {"notice", "cancel"}},
        {"Enter at a paragraph's start makes a new paragraph before it", true, u"ab\ncd", 3, LineEdit::kEnter,
         true, 1, u"ab\n\ncd", {"notice", "cancel"}},
        {"Enter inside a paragraph splits it", true, u"ab\ncd", 4, LineEdit::kEnter, true, 1, u"ab\nc\nd", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DraftScreenView draftView;
        root_->SetViewSite(c.draft ? &draftView : nullptr);
        root_->SyncViewState();
        SetBodyText(c.text);
        JoinController controller;
        controller.takesOver = c.takesOver;
        // Attached only after the text is set, so the list holds nothing but the notices of the
        // edit.
        root_->SetControllerSite(&controller);
        PlaceCaret(c.caret);
        Cursor().ClearError();
        int result = 0;
        switch (c.edit) {
            case LineEdit::kDelete: result = Delete(); break;
            case LineEdit::kBackspace: result = Backspace(); break;
            case LineEdit::kDeleteLine: result = Cursor().DeleteCaretLine(Caret()); break;
            case LineEdit::kInsertLine: result = Cursor().InsertEmptyLine(Caret(), true); break;
            case LineEdit::kEnter: {
                CMacroStep step;
                result = Cursor().InsertBreak(Caret(), CEditParaCursor::kBreakParagraph, &step);
                break;
            }
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(BodyText(), c.after);
        // The order counts as well: a notice given after the text had changed would be too late
        // for the view to hold its paints.
        EXPECT_EQ(controller.notices, c.notices);
        EXPECT_EQ(controller.held, 0);
        // The controller and the view are locals of the loop's body, so the root has to drop both
        // before the next row.
        root_->SetControllerSite(nullptr);
        root_->SetViewSite(nullptr);
        root_->SyncViewState();
    }
}

// A join or a line insertion that fails on the way (memory runs out at any allocation) leaves the
// text as it was or wholly edited, and never leaves the view holding its paints.
TEST_F(DeletionTest, AFailedJoinOrLineInsertionCancelsTheViewsNotice) {
    struct Case {
        const char* name;
        LineEdit edit;
        int32_t caret;
        std::u16string after;
    };
    const Case cases[] = {
        {"BackSpace join", LineEdit::kBackspace, 3, u"abcd"},
        {"line insertion", LineEdit::kInsertLine, 3, u"ab\n\ncd"},
    };
    DraftScreenView draftView;
    root_->SetViewSite(&draftView);
    root_->SyncViewState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JoinController controller;
        controller.takesOver = true;
        root_->SetControllerSite(&controller);
        uint64_t failedAfterNotice = 0;
        uint64_t failures = 0;
        // Makes allocation n of the edit fail, with n counting up from 1. The loop ends at the
        // first run in which no allocation failed, so by then every earlier allocation of the edit
        // has had its turn.
        for (uint64_t n = 1;; ++n) {
            SetBodyText(u"ab\ncd");
            PlaceCaret(c.caret);
            controller.notices.clear();
            Cursor().ClearError();
            // Armed only after the text and the caret are set, so the count starts with the edit's
            // own allocations.
            alloc_test::FailAllocationNumber(n);
            static_cast<void>(c.edit == LineEdit::kBackspace ? Backspace() : Cursor().InsertEmptyLine(Caret(), true));
            const bool failed = alloc_test::AllocationFailureHappened();
            // Switched off again before BodyText, which builds a string and may allocate. The flag
            // is read first, while it still tells of the edit.
            alloc_test::FailAllocationNumber(0);
            const std::u16string text = BodyText();
            // Two outcomes are allowed, the old text or the finished edit. Anything in between,
            // such as a break taken out without the rest of the join, fails.
            EXPECT_TRUE(text == u"ab\ncd" || text == c.after) << n;
            EXPECT_EQ(controller.held, 0) << n;
            if (!failed) break;
            ++failures;
            if (!controller.notices.empty() && controller.notices.back() == "cancel") ++failedAfterNotice;
        }
        EXPECT_GT(failures, 0u);
        // Without this the test could pass with every failure coming before the view was told, and
        // the cancelling would go untested.
        EXPECT_GT(failedAfterNotice, 0u) << "some failure came after the notice";
        root_->SetControllerSite(nullptr);
    }
    root_->SetViewSite(nullptr);
    root_->SyncViewState();
}

// Outside correction mode the character right after a deletion mark or an insertion mark does not
// go (106), and the mark itself is no element that BackSpace takes (214); nothing changes.
TEST_F(DeletionTest, NoDeletionTakesACorrectionMarkOrTheCharacterAfterItOutsideCorrectionMode) {
    for (const bool deletionMark : {true, false}) {
        SCOPED_TRACE(deletionMark ? "deletion mark" : "insertion mark");
        SetBodyText(u"abc");
        int32_t markEnd = 0;
        {
            CParaCursor cursor(State());
            ASSERT_EQ(cursor.SelectText(0), 1);
            ASSERT_EQ(cursor.SeekPara(0), 0);
            // The deletion mark takes the b at 1 into itself, so c follows it. The insertion mark
            // adds an X at 1, so b follows it. Either way the mark starts at 1.
            const int32_t added = deletionMark ? cursor.InsertCorrectionDeletion(1, 1, true)
                                               : cursor.InsertCorrectionInsertion(1, 1, u"X", true);
            ASSERT_GT(added, 0);
            markEnd = cursor.CorrectionCodeEnd(1);
            ASSERT_GT(markEnd, 1);
        }
        // The mark was put in below the caret, so the view state is brought up to date before a
        // caret is placed behind it.
        root_->SyncViewState();
        const std::u16string before = BodyText();
        PlaceCaret(markEnd);
        // The caret is right behind the mark: Delete aims at the character after it and is refused
        // with 106, BackSpace at the mark itself and is refused with 214.
        EXPECT_EQ(Delete(), 0);
        EXPECT_EQ(Cursor().GetError(), 106);
        EXPECT_EQ(Backspace(), 0);
        EXPECT_EQ(Cursor().GetError(), 214);
        EXPECT_EQ(BodyText(), before);
    }
}

// Joining an empty paragraph with the one after it keeps the attributes of the one after it, by
// Delete on the empty line or BackSpace at the next line's start; the joined text holds one block.
TEST_F(DeletionTest, AnEmptyParagraphJoinedWithTheNextTakesTheNextOnesAttributes) {
    constexpr uint16_t kIndentKey = 38;
    const char16_t indents[] = {4, 0, 0, 0, 0};
    for (const bool backspace : {false, true}) {
        SCOPED_TRACE(backspace ? "BackSpace" : "Delete");
        SetBodyText(u"ab\n\ncd");
        int32_t line2Start = 0;
        {
            CParaCursor cursor(State());
            ASSERT_EQ(cursor.SeekPara(2), 2);
            ASSERT_EQ(cursor.SetParaAttrValue(kIndentKey, 5, indents, true), 1);
            // Sought again after the attribute is written, so that the start read here belongs to
            // the text as it now stands.
            ASSERT_EQ(cursor.SeekPara(2), 2);
            line2Start = cursor.GetParaStart();
        }
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        root_->SyncViewState();
        const std::u16string before = BodyText();
        // Both places aim at the same break, the one that ends the empty paragraph: BackSpace from
        // the start of the line after it, Delete from the empty line itself at 3.
        PlaceCaret(backspace ? line2Start : 3);
        EXPECT_EQ(backspace ? Backspace() : Delete(), 1);
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(1), 1);
        char16_t values[8] = {};
        int32_t count = 0;
        // Paragraph 1 was empty and had no indents of its own, so the five values found at its
        // start can only have come from the paragraph that joined it.
        EXPECT_NE(cursor.GetTextAccessor()->GetAttrValue(cursor.GetParaStart(), kIndentKey, values, 8, count), 0);
        EXPECT_EQ(count, 5);
        EXPECT_EQ(cursor.GetTable().GetLastParaIndex(), 1) << "two paragraphs";
        // What went comes back as it stood.
        EXPECT_EQ(Undelete(false), 1);
        EXPECT_EQ(BodyText(), before);
    }
}

TEST_F(DeletionTest, BackSpaceAfterAValueFieldDeletesInsideItThroughTheFieldObject) {
    struct Case {
        const char* name;
        uint16_t kind;
        int32_t functionMode;
        bool correction;
        int32_t handlerResult;
        int32_t result;
        std::vector<int32_t> deletes;  // the counts the field's object was given
        int32_t error;
        int beeps;
    };
    // Kinds 50, 51 and 52 go to the field's object. Kind 54 and a field already being input (mode
    // 14) skip it and get the plain BackSpace. A handler that refuses gives result 0 and a beep
    // but no error code.
    const Case cases[] = {
        {"numeric field, the handler takes the text", 50, 1, false, 1, 1, {2}, 0, 0},
        {"date field, the handler refuses", 51, 1, false, 0, 0, {2}, 0, 1},
        {"time field", 52, 1, false, 1, 1, {2}, 0, 0},
        {"correction mode", 50, 1, true, 1, 0, {}, 106, 1},
        {"a field being input takes plain BackSpace", 50, 14, false, 1, 1, {}, 0, 0},
        {"a document-information field is no value field", 54, 1, false, 1, 1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row may leave mode 14 behind, so each one starts again from mode 1 before it sets its
        // text.
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
        SetBodyText(u"abcd");
        const int32_t length = AddField(2, c.kind, CTextFieldAccess::kHasParams, u"12");
        const std::u16string before = BodyText();
        testing::FieldController controller;
        controller.deleteResult = c.handlerResult;
        root_->SetControllerSite(&controller);
        document_.word = c.correction ? kCorrectionModeBit : 0;
        PlaceCaret(2 + length);
        ASSERT_EQ(Control().SetFunctionMode(c.functionMode), 1);
        host_.beeps = 0;
        // The count is handed on whole: BackSpace of 2 gives the field's object one call with 2,
        // not two calls with 1.
        EXPECT_EQ(Backspace(2), c.result);
        EXPECT_EQ(controller.deletes, c.deletes);
        // The rows left out here fall through to the plain BackSpace, which does change the text,
        // so only their result and the missing call are checked.
        if (!c.deletes.empty() || c.correction) {
            EXPECT_EQ(Cursor().GetError(), c.error);
            EXPECT_EQ(host_.beeps, c.beeps);
            EXPECT_EQ(BodyText(), before) << "only the field's handler changes the field";
        }
        document_.word = 0;
        root_->SetControllerSite(nullptr);
    }
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
}

TEST_F(DeletionTest, PageBreaksAreSetBeforeTheCaretsParagraphAndReleasedAtItsEnd) {
    struct Case {
        const char* name;
        std::u16string text;
        int32_t caret;
        int32_t kind;
        std::u16string after;
        int32_t error;
    };
    // Kind 2 sets a page break and kind 1 releases one. After a paragraph the break in front of
    // the caret's paragraph changes from a line feed to a form feed and the length stays. The
    // first paragraph has no break in front, so a form feed is added and the caret's index moves
    // by one.
    const Case cases[] = {
        {"set in the first paragraph: a line ending with it goes first", u"ab", 1, 2, u"\fab", 0},
        {"set after a paragraph", u"ab\ncd", 4, 2, u"ab\fcd", 0},
        {"released", u"ab\fcd", 1, 1, u"ab\ncd", 0},
        {"a paragraph break is not released", u"ab\ncd", 1, 1, u"ab\ncd", 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(c.text);
        PlaceCaret(c.caret);
        Cursor().ClearError();
        EXPECT_EQ(Cursor().SetPageBreakAtCaret(Caret(), c.kind), c.error == 0 ? 1 : 0);
        EXPECT_EQ(BodyText(), c.after);
        EXPECT_EQ(Cursor().GetError(), c.error);
        // The caret keeps its character.
        EXPECT_EQ(BodyText()[static_cast<size_t>(Caret().GetCharIndex())], c.text[static_cast<size_t>(c.caret)]);
    }
}

TEST_F(DeletionTest, TheEndCodeOfALineFollowsItsType) {
    // Type 10 writes the code that is already there and still answers 1, so an unchanged break
    // counts as success.
    for (const auto& [type, code] : {std::pair{1, u'\x0E'}, {2, u'\f'}, {3, u'\x0B'}, {10, u'\n'}}) {
        SetBodyText(u"ab\ncd");
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(0), 0);
        EXPECT_EQ(cursor.SetParaEndCode(type), 1) << type;
        EXPECT_EQ(BodyText(), std::u16string(u"ab") + code + u"cd") << type;
    }
    // The text's last line ends with no break; a type that names no break writes nothing.
    SetBodyText(u"ab\ncd");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(1), 1);
    // The last line has no break that could be exchanged, which is refused with error 5.
    EXPECT_EQ(cursor.SetParaEndCode(2), 0);
    EXPECT_EQ(cursor.GetError(), 5);
    ASSERT_EQ(cursor.SeekPara(0), 0);
    // The character x is passed as a type here. It names no break, so the answer is 0 and the text
    // keeps its line feed.
    EXPECT_EQ(cursor.SetParaEndCode(u'x'), 0);
    EXPECT_EQ(BodyText(), u"ab\ncd");
}

// A named position on an overwritten tab stays where the tab stood; one after it moves with its
// character.
TEST_F(DeletionTest, NamedPositionsOnAnOverwrittenTabStay) {
    SetBodyText(u"a\tb");
    CTextPositionTable* marks = Control().GetDocumentModel()->GetTextDocument()->GetPositionTable(1);
    ASSERT_NE(marks, nullptr);
    ASSERT_EQ(marks->AddOrUpdateMarkByName(CTextPos::kBodyText, 1, u"tab"), 0u);
    ASSERT_EQ(marks->AddOrUpdateMarkByName(CTextPos::kBodyText, 2, u"after"), 0u);
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    // The x takes the tab's first column, and the tab's other columns become spaces behind it, so
    // the b moves while the place of the tab does not.
    ASSERT_EQ(cursor.OverwriteElement(1, u'x', CTextAttrRecord::Blank(), true), 1);
    const std::u16string text = BodyText();
    ASSERT_EQ(text.substr(0, 2), u"ax");
    TextMark mark;
    ASSERT_EQ(marks->GetMarkByName(u"tab", mark), 0u);
    EXPECT_EQ(mark.position, 1);
    ASSERT_EQ(marks->GetMarkByName(u"after", mark), 0u);
    // The b is looked up in the new text because its place depends on how many spaces the tab
    // left.
    EXPECT_EQ(mark.position, static_cast<int32_t>(text.find(u'b')));
}

TEST_F(DeletionTest, TheOverwriteKeepsTheColumnsAfterTheElement) {
    struct Case {
        const char* name;
        std::u16string text;
        char16_t unit;
        int result;
        std::u16string after;
        int32_t error;
    };
    // The columns behind the element must not move. An あ written over the a of abc covers two
    // columns and takes the b with it. In aい its second column falls on half of い, so い goes and
    // its other half becomes a space. Before a break there is nothing to take, so the line grows.
    const Case cases[] = {
        {"half over full leaves a space", u"あb", u'x', 1, u"x b", 0},
        {"full over half takes the next half", u"abc", u'あ', 1, u"あc", 0},
        {"full over half before a full one leaves its second column", u"aい", u'あ', 1, u"あ ", 0},
        {"full over half before a break widens the line", u"a\nb", u'あ', 1, u"あ\nb", 0},
        {"full over full", u"いb", u'あ', 1, u"あb", 0},
        {"half over a tab of four columns leaves three as spaces", u"\tb", u'x', 1, u"x   b", 0},
        {"full over a tab of four columns leaves two as spaces", u"\tb", u'あ', 1, u"あ  b", 0},
        {"a tab is refused", u"ab", u'\t', 0, u"ab", 5},
        {"a break is not overwritten", u"\nb", u'x', 0, u"\nb", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(c.text);
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(0), 0);
        // OverwriteElement works on the element at index 0 of the paragraph sought above, and a
        // refusal leaves the text as it was and gives its reason in the cursor's error.
        EXPECT_EQ(cursor.OverwriteElement(0, c.unit, CTextAttrRecord::Blank(), true), c.result);
        EXPECT_EQ(BodyText(), c.after);
        EXPECT_EQ(cursor.GetError(), c.error);
    }
    // A field goes whole; it becomes spaces of the width it shows, here none.
    SetBodyText(u"ab");
    static_cast<void>(AddField(0, 50, CTextFieldAccess::kHasParams, u"1234", 0));
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    EXPECT_EQ(cursor.OverwriteElement(0, u'x', CTextAttrRecord::Blank(), true), 1);
    EXPECT_EQ(BodyText(), u"xab");
}

// The caret's step passes a hidden line: the break before it keeps the hidden text from going
// with the element.
TEST_F(DeletionTest, ABreakBeforeAHiddenLineStays) {
    SetBodyText(u"ab\ncd\nef");
    CALineTable& table = BodyArea()->Table();
    // The line is hidden by setting the flag in the table directly, without a new layout that
    // would write the line again.
    table.GetLine(1)->Flags |= line_flag::kNoHeight;
    // With -1 no line counts as loaded, so items read before the flag was set are not used again.
    table.ItemArray->LoadedLine = -1;
    PlaceCaret(2);
    EXPECT_EQ(Delete(), 0);
    // The caret is on the break after ab. Taking it would join ab with a line nobody sees, so it
    // is refused with 205.
    EXPECT_EQ(Cursor().GetError(), 205);
    EXPECT_EQ(BodyText(), u"ab\ncd\nef");
}

TEST_F(DeletionTest, DeleteLeftAtALinesStartTakesTheParagraphStartAttribute) {
    constexpr uint16_t kIndentKey = 38;
    const char16_t indents[] = {4, 0, 0, 0, 0};
    const auto indentsAt = [this](int32_t line) {
        CParaCursor cursor(State());
        EXPECT_EQ(cursor.SeekPara(line), line);
        char16_t values[8] = {};
        int32_t count = 0;
        // Gives the number of values, or 0 when the paragraph has no such attribute, so 5 and 0
        // tell present from gone.
        return cursor.GetTextAccessor()->GetAttrValue(cursor.GetParaStart(), kIndentKey, values, 8, count) != 0 ? count : 0;
    };
    const auto caretToStartOfLine1 = [this] {
        CParaCursor cursor(State());
        ASSERT_EQ(cursor.SeekPara(1), 1);
        // The start is asked of the cursor each time and not taken as 3, the index it has in the
        // plain text.
        PlaceCaret(cursor.GetParaStart());
        Cursor().ClearError();
    };
    // Overwrite mode comes first and is refused with 107, leaving the five values in place. Insert
    // mode comes second and takes them. The check after the loop needs this order, since it starts
    // from the text without the attribute.
    for (const int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode);
        SetBodyText(u"ab\ncd");
        {
            CParaCursor cursor(State());
            ASSERT_EQ(cursor.SeekPara(1), 1);
            ASSERT_EQ(cursor.SetParaAttrValue(kIndentKey, 5, indents, true), 1);
        }
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        root_->SyncViewState();
        ASSERT_EQ(indentsAt(1), 5);
        SetInsertMode(mode);
        caretToStartOfLine1();
        EXPECT_EQ(Cursor().DeleteLineLeft(Caret()), mode == 0 ? 1 : 0);
        EXPECT_EQ(Cursor().GetError(), mode == 0 ? 0 : 107);
        EXPECT_EQ(indentsAt(1), mode == 0 ? 0 : 5);
        SetInsertMode(0);
    }
    // Without the attribute there is nothing to take.
    const std::u16string before = BodyText();
    // The same place once more, now with neither text nor attribute to the left of the caret, so
    // the answer is 221 and not another deletion.
    caretToStartOfLine1();
    EXPECT_EQ(Cursor().DeleteLineLeft(Caret()), 0);
    EXPECT_EQ(Cursor().GetError(), 221);
    EXPECT_EQ(BodyText(), before);
}

// Deletions that join paragraphs, and the Undelete that puts paragraphs back, lay out only the
// lines they change: the layout is still the one made from scratch, the joined paragraph's lines
// with the first paragraph's indents.
TEST_F(DeletionTest, JoinsAndTheirUndeleteLeaveTheLayoutMadeFromScratch) {
    constexpr uint16_t kIndentKey = 38;
    const char16_t indents[] = {4, 0, 0, 0, 0};
    const std::u16string paragraph(130, u'字');
    // Lists the start and the next start of every line laid out, the last one included. Two
    // layouts that break the text at the same places give equal lists.
    const auto layoutEdges = [this] {
        std::vector<int32_t> edges;
        CALineTable& table = Manager().GetMainArea()->Table();
        for (int32_t line = 0; line <= table.LastLaidOutLine; ++line) {
            edges.push_back(table.GetLine(line)->StartPos());
            edges.push_back(table.GetLine(line)->NextStart);
        }
        return edges;
    };
    // The caret at the start of the second paragraph; the end of the first is one before.
    const int32_t secondStart = static_cast<int32_t>(paragraph.size()) + 1;
    struct Join {
        const char* what;
        std::function<void()> edit;
    };
    const std::vector<Join> joins{
        {"DeleteLine on the first paragraph's last line",
         [&] {
             PlaceCaret(secondStart - 3);
             EXPECT_EQ(Cursor().DeleteCaretLine(Caret()), 1);
         }},
        {"BackSpace at the second paragraph's start",
         [&] {
             PlaceCaret(secondStart);
             EXPECT_EQ(Backspace(), 1);
         }},
        {"Delete at the first paragraph's end",
         [&] {
             PlaceCaret(secondStart - 1);
             EXPECT_EQ(Delete(), 1);
         }},
        {"BackSpace over paragraphs, then Undelete",
         [&] {
             PlaceCaret(3 * secondStart + 20);
             // 150 single deletions are more than the 130 characters of one paragraph, so they
             // cross at least one break. They also have to fit into the Undelete buffer, since a
             // single call is expected to bring everything back.
             for (int i = 0; i < 150; ++i) ASSERT_EQ(Backspace(), 1);
             EXPECT_EQ(Undelete(true), 1);
         }},
    };
    for (const Join& join : joins) {
        SCOPED_TRACE(join.what);
        // Five paragraphs leave lines behind each edit that it does not touch, and a wrong shift
        // of their positions would show in the comparison.
        SetBodyText(paragraph + u"\n" + paragraph + u"\n" + paragraph + u"\n" + paragraph + u"\n" + paragraph);
        {
            CParaCursor cursor(State());
            const int32_t line = cursor.SeekCharIndex(secondStart);
            ASSERT_GT(line, 0);
            ASSERT_EQ(cursor.SeekPara(line), line);
            // Only the second paragraph gets indents. After a join its text has to be laid out
            // with the first paragraph's indents, so lines kept from before the join would break
            // at other places.
            ASSERT_EQ(cursor.SetParaAttrValue(kIndentKey, 5, indents, true), 1);
        }
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        root_->SyncViewState();
        join.edit();
        // Finishes the layout on top of what the edit left, without a reset. The second pass below
        // starts from nothing, and both must give the same edges.
        ASSERT_EQ(Manager().LayoutAll(), 1);
        const std::vector<int32_t> edited = layoutEdges();
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        EXPECT_EQ(edited, layoutEdges());
    }
}

}  // namespace
}  // namespace vlk
