// The caret's moves over a laid-out body text: the move frame (refusals, range events, the jump
// back) and where each code puts the caret.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

using CaretMovementTest = CaretMoveFixture;

// Three paragraphs of one letter, so that item n of every line stands at the same x: ten
// letters (line 0, its break is item 10), three (line 1), three (line 2, the text's end mark is
// item 3).
constexpr char16_t kThreeLines[] = u"aaaaaaaaaa\naaa\naaa";

TEST_F(CaretMovementTest, EachCodeLandsWhereItsRoutineSays) {
    struct Case {
        int32_t code;
        Place from;
        Place to;  // where the caret stands afterwards
        int32_t result;
        int32_t error;
    };
    const Case cases[] = {
        {0, {1, 2}, {0, 2}, 1, 0},       // Up keeps the x
        {1, {1, 2}, {2, 2}, 1, 0},       // Down keeps the x
        {0, {0, 4}, {0, 4}, 0, 100},     // no line above
        {2, {1, 0}, {0, 10}, 1, 0},      // Left from a line start: before the line above's break
        {3, {0, 10}, {1, 0}, 1, 0},      // Right over a break: the next line's start
        {3, {2, 3}, {2, 3}, 0, 100},     // Right at the text's end
        {4, {2, 1}, {0, 0}, 1, 0},       // JumpStart
        {5, {0, 1}, {2, 3}, 1, 0},       // JumpEnd: the text's end
        {9, {1, 1}, {1, 3}, 1, 0},       // BottomOfLine: the last item (the break)
        {9, {1, 3}, {1, 3}, 0, 100},     // already there
        {10, {0, 2}, {0, 10}, 1, 0},     // EndOfLine: before the break
        {11, {1, 2}, {1, 0}, 1, 0},      // StartOfLine
        {11, {1, 0}, {1, 0}, 0, 100},    // already there
        {13, {1, 1}, {1, 3}, 1, 0},      // EndOfParagraph
        {14, {1, 2}, {1, 0}, 1, 0},      // StartOfParagraph
        {18, {0, 3}, {1, 0}, 1, 0},      // StartOfNextLine
        {18, {2, 1}, {2, 1}, 0, 0},      // no next line (no error code)
        {21, {0, 3}, {1, 0}, 1, 0},      // NextParagraph
        {21, {2, 0}, {2, 0}, 0, 100},    // none after the last
        {22, {2, 2}, {1, 0}, 1, 0},      // PrevParagraph
        {22, {0, 2}, {0, 2}, 0, 0},      // none before the first (no error code)
        {31, {1, 1}, {1, 2}, 1, 0},      // NextLetter
        {32, {1, 1}, {1, 0}, 1, 0},      // PrevLetter
        {38, {0, 1}, {0, 10}, 1, 0},     // EndOfParagraph one item further: after the last item it may stand on
        {42, {1, 1}, {1, 1}, 0, 100},    // no such code
    };
    Load(kThreeLines);
    CEditCaret& caret = Caret();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code);
        ASSERT_EQ(caret.MoveTo(c.from.item, c.from.line, -1, -1, 0, 1), 1);
        caret.SetError(0);
        EXPECT_EQ(caret.Move(c.code, CEditCaret::kSelectPlain), c.result);
        EXPECT_EQ(PlaceOf(caret), c.to);
        EXPECT_EQ(caret.GetError(), c.error);
    }
}

TEST_F(CaretMovementTest, StepsCrossAWrappedLineEndOnce) {
    Load(std::u16string(300, u'a'));
    CEditCaret& caret = Caret();
    CParaCursor& cursor = caret.GetCursor();
    ASSERT_EQ(cursor.SeekPara(1), 1);
    const int32_t nextStart = cursor.GetParaStart();
    ASSERT_GT(nextStart, 0);
    // The end of a wrapped line and the start of the next are one place: the caret stands on the
    // line's last item, then at the next line's start.
    ASSERT_EQ(caret.Move(10, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), nextStart - 1);
    EXPECT_EQ(caret.Move(10, CEditCaret::kSelectPlain), 0);
    const struct {
        int32_t code;
        Place to;
        int32_t index;
    } steps[] = {{3, {1, 0}, nextStart}, {3, {1, 1}, nextStart + 1}, {2, {1, 0}, nextStart}, {2, {0, nextStart - 1}, nextStart - 1}};
    for (const auto& step : steps) {
        ASSERT_EQ(caret.Move(step.code, CEditCaret::kSelectPlain), 1);
        EXPECT_EQ(PlaceOf(caret), step.to);
        EXPECT_EQ(caret.GetCharIndex(), step.index);
    }
}

TEST_F(CaretMovementTest, TheCaretStandsOnTheCharacterOfItsItem) {
    Load(kThreeLines);
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveTo(2, 1, -1, -1, 0, 1), 1);
    EXPECT_EQ(caret.GetCharIndex(), 13);
    ASSERT_EQ(caret.Move(5, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), 18);
    ASSERT_EQ(caret.MoveToCharIndex(12, 0, 0), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 1}));
    EXPECT_EQ(caret.MoveToCharIndex(-1, 0, 0), 0);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 1}));
}

// A line put in on the first of four pages ("x\na\fb\fc\fd", lines x, a, b, c, d): the relayout
// of that page leaves the later pages to be laid out as they are reached.
class CaretOverWaitingPagesTest : public CaretMoveFixture {
protected:
    void InsertLineOnFirstPage() {
        Load(u"a\fb\fc\fd");
        CParaCursor cursor(edit_->GetLayoutState());
        ASSERT_NE(cursor.SelectText(CTextPos::kBodyText), 0);
        ASSERT_EQ(cursor.SeekPara(0), 0);
        ASSERT_EQ(cursor.InsertChars(0, 2, u"x\n", false), 2);
        ASSERT_EQ(cursor.RelayoutParas(0, -2), 1);
        ASSERT_LT(cursor.GetTable().GetLastParaIndex(), 4) << "the later pages wait to be laid out";
    }
};

// The moves to the text's end, to the next paragraph and down, a move to a line and to a
// character index lay the later pages out and go on past the lines laid out so far.
TEST_F(CaretOverWaitingPagesTest, MovesPastTheLaidOutLinesLayTheTextOutAsTheyGo) {
    struct Case {
        int32_t code;
        Place from;
        Place to;
    };
    const Case cases[] = {
        {5, {0, 0}, {4, 1}},   // JumpEnd: the text's end
        {21, {3, 0}, {4, 0}},  // NextParagraph
        {1, {3, 0}, {4, 0}},   // Down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code);
        InsertLineOnFirstPage();
        CEditCaret& caret = Caret();
        ASSERT_EQ(caret.MoveTo(c.from.item, c.from.line, -1, -1, 0, 1), 1);
        EXPECT_EQ(caret.Move(c.code, CEditCaret::kSelectPlain), 1);
        EXPECT_EQ(PlaceOf(caret), c.to);
    }
    InsertLineOnFirstPage();
    EXPECT_EQ(Caret().MoveTo(0, 4, -1, -1, 0, 1), 1);
    EXPECT_EQ(PlaceOf(Caret()), (Place{4, 0}));
    InsertLineOnFirstPage();
    EXPECT_EQ(Caret().MoveToCharIndex(8, 0, 0), 1);
    EXPECT_EQ(PlaceOf(Caret()), (Place{4, 0}));
}

// The last line laid out so far is not the text's last: it keeps its break in its length.
TEST_F(CaretOverWaitingPagesTest, TheLastLineLaidOutSoFarIsNotTheTextsEnd) {
    InsertLineOnFirstPage();
    CParaCursor cursor(edit_->GetLayoutState());
    ASSERT_NE(cursor.SelectText(CTextPos::kBodyText), 0);
    CParaTable& table = cursor.GetTable();
    const int32_t laidOut = table.GetLastParaIndex();
    EXPECT_EQ(table.GetParaLength(laidOut), 2);
    int32_t isLast = 1;
    EXPECT_EQ(table.IsPastEnd(laidOut, isLast), 0);
    EXPECT_EQ(isLast, 0);
    EXPECT_EQ(table.GetParaLength(4), 1) << "the text's last line: its end mark left out";
}

TEST_F(CaretMovementTest, VerticalMovesKeepTheRememberedXOverShortLines) {
    Load(kThreeLines);
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveTo(7, 0, -1, -1, 0, 1), 1);
    const Place path[] = {{1, 3}, {2, 3}, {1, 3}, {0, 7}};
    const int32_t codes[] = {1, 1, 0, 0};
    for (size_t i = 0; i < std::size(codes); ++i) {
        ASSERT_EQ(caret.Move(codes[i], CEditCaret::kSelectPlain), 1);
        EXPECT_EQ(PlaceOf(caret), path[i]) << "step " << i;
    }
    // Nothing given: the caret's own line, on the item at the remembered x.
    ASSERT_EQ(caret.MoveTo(-1, -1, -1, -1, 0, 0), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{0, 7}));
}

TEST_F(CaretMovementTest, RangeEventsFollowTheOpenRange) {
    Load(kThreeLines);
    CEditCaret& caret = Caret();
    // Range mode on: a plain move begins a range and says so at once.
    caret.SetRangeMode(1);
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(log_.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    EXPECT_TRUE(caret.HasOpenRange());
    // Range mode off: a plain move drops the range.
    log_.events.clear();
    caret.SetRangeMode(0);
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(log_.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}}));
    EXPECT_EQ(caret.GetCurrentRange(), nullptr);
    // Extending begins a range silently; the check after the move reports it open.
    log_.events.clear();
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
    EXPECT_EQ(log_.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    ASSERT_NE(caret.GetCurrentRange(), nullptr);
    EXPECT_EQ(caret.GetCurrentRange()->GetStartPos().CharIndex, 2);
    EXPECT_EQ(caret.GetCurrentRange()->GetEndPos().CharIndex, 3);
    // Back onto the anchor the range is empty again: closed.
    log_.events.clear();
    ASSERT_EQ(caret.Move(2, CEditCaret::kSelectExtend), 1);
    EXPECT_EQ(log_.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 6}}));
    // A move that leaves the selection alone still carries the range's end: open again.
    log_.events.clear();
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectKeep), 1);
    EXPECT_EQ(log_.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
}

TEST_F(CaretMovementTest, StatusFlag36LetsOnlyTheArrowMovesRun) {
    Load(kThreeLines);
    CEditCaret& caret = Caret();
    Control().SetStatusFlag(36);
    for (int32_t code = 0; code <= 41; ++code) {
        SCOPED_TRACE(::testing::Message() << "code " << code);
        ASSERT_EQ(caret.MoveTo(1, 1, -1, -1, 0, 1), 1);
        caret.SetError(0);
        const int32_t result = caret.Move(code, CEditCaret::kSelectPlain);
        if (code <= 3) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(caret.GetError(), 0);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(caret.GetError(), 101);
            EXPECT_EQ(PlaceOf(caret), (Place{1, 1}));
        }
    }
}

TEST_F(CaretMovementTest, JumpBackReturnsBeforeTheLastJumpThatMoved) {
    Load(kThreeLines);
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveTo(2, 1, -1, -1, 0, 1), 1);
    ASSERT_EQ(caret.Move(4, CEditCaret::kSelectPlain), 1);
    // A jump that fails keeps the record of the one before.
    EXPECT_EQ(caret.Move(22, CEditCaret::kSelectPlain), 0);
    ASSERT_EQ(caret.Move(17, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    // The jump back is a jump too: a second one returns to the text start.
    ASSERT_EQ(caret.Move(17, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{0, 0}));
}

TEST_F(CaretMovementTest, AJumpBackToAMissingTextLeavesTheCaretInItsText) {
    Load(kThreeLines);
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveTo(2, 1, -1, -1, 0, 1), 1);
    auto record = std::make_unique<CJumpBackRecord>();
    record->snapshot.position.TextId = 0x7777;
    caret.SetJumpBackRecord(std::move(record));
    EXPECT_EQ(caret.Move(17, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(caret.GetPosition().TextId, CTextPos::kBodyText);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 2}));
    EXPECT_EQ(caret.Move(1, CEditCaret::kSelectPlain), 1) << "the caret still moves in its text";
}

TEST_F(CaretMovementTest, HostileTargetsLeaveTheCaretInsideTheText) {
    Load(kThreeLines);
    CEditCaret& caret = Caret();
    CParaCursor& cursor = caret.GetCursor();
    const int32_t lastLine = cursor.GetTable().GetLastParaIndex();
    for (const int32_t v : {std::numeric_limits<int32_t>::min(), -2, 1000, std::numeric_limits<int32_t>::max()}) {
        static_cast<void>(caret.MoveTo(v, 1, -1, -1, 0, 1));
        static_cast<void>(caret.MoveTo(0, v, -1, -1, 0, 0));
        static_cast<void>(caret.MoveToCharIndex(v, 0, 0));
        const CTextPos& pos = caret.GetPosition();
        ASSERT_GE(pos.Line, 0) << v;
        ASSERT_LE(pos.Line, lastLine) << v;
        ASSERT_EQ(cursor.SeekPara(pos.Line), pos.Line) << v;
        EXPECT_GE(pos.Item, 0) << v;
        EXPECT_LE(pos.Item, cursor.GetLastLineIndex() + 1) << v;
        EXPECT_GE(pos.CharIndex, 0) << v;
    }
}

TEST_F(CaretMovementTest, ThePrintViewRefusesKeyMovesUntouched) {
    struct PrintView : IEditViewSite {
        int32_t DefaultScreenType() const override { return 2; }
    } print;
    Load(kThreeLines);
    CEditCaret& caret = Caret();
    caret.SetRangeMode(1);
    edit_->SetViewSite(&print);
    EXPECT_EQ(caret.MoveCommand(0, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(PlaceOf(caret), (Place{0, 0}));
    EXPECT_EQ(caret.GetCurrentRange(), nullptr);
    EXPECT_TRUE(log_.events.empty());
    edit_->SetViewSite(nullptr);
    EXPECT_EQ(caret.MoveCommand(1, CEditCaret::kSelectPlain), 1);
}

TEST_F(CaretMovementTest, RepeatedMovesReportTheFirstFailureOnly) {
    Load(kThreeLines);
    CEditCaret& caret = Caret();
    kelto::CMacroValue out;
    EXPECT_EQ(caret.RepeatMove(1, 5, out), 0);  // two lines down, then none left
    EXPECT_EQ(out.ToLong(), 0);
    EXPECT_EQ(PlaceOf(caret).line, 2);
    EXPECT_EQ(caret.RepeatMove(1, 1, out), 0);
    EXPECT_EQ(out.ToLong(), 100);
    EXPECT_EQ(caret.RepeatMove(0, 2, out), 1);
    EXPECT_EQ(out.ToLong(), 0);
    EXPECT_EQ(PlaceOf(caret).line, 0);
}

}  // namespace
}  // namespace vlk::testing
