// The caret's left and right steps, letter and character steps and the positions one stop before
// or after a position, over a laid-out body text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

using CaretStepsTest = CaretMoveFixture;

// These plain numbers go to CEditCaret::Move as its code argument, so they have to match the
// values it acts on. Codes 2 and 3 also drive the ruled-line cursor in the last test, where the
// distance covered depends on the column unit.
constexpr int32_t kLeft = 2;
constexpr int32_t kRight = 3;
constexpr int32_t kNextLetter = 31;
constexpr int32_t kPrevLetter = 32;
constexpr int32_t kNextCharacter = 39;
constexpr int32_t kPrevCharacter = 40;

// Line 0 has twelve letters (its break is item 12), line 1 three, line 2 three and the end mark.
constexpr char16_t kText[] = u"aaaaaaaaaaaa\naaa\naaa";

// With alternate columns on, V6 mode 3 lengthens a left or right step to four items, while the
// line stays 0.
TEST_F(CaretStepsTest, AlternateColumnsStepByFourLinesInV6ModeThree) {
    struct Case {
        int32_t v6Mode;
        int32_t code;
        int32_t from;
        int32_t to;
    };
    // In mode 3 the item changes by four: 9 - 4 = 5 and 0 + 4 = 4. Where fewer than four items
    // remain to the left, as from 2 or 1, the caret lands on item 0 and Move still returns 1. The
    // mode 0 rows show that the alternate columns flag alone keeps the step at one item.
    const Case cases[] = {
        {3, kLeft, 2, 0},  {3, kLeft, 9, 5},  {3, kLeft, 1, 0},   {3, kLeft, 4, 0},
        {3, kRight, 5, 9}, {3, kRight, 0, 4}, {0, kLeft, 9, 8},   {0, kRight, 5, 6},
    };
    Load(kText);
    CEditCaret& caret = Caret();
    caret.SetAlternateColumns(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "V6 mode " << c.v6Mode << " code " << c.code << " from " << c.from);
        caret.SetV6Mode(c.v6Mode);
        // MoveTo takes the item before the line, the reverse of the order in Place.
        ASSERT_EQ(caret.MoveTo(c.from, 0, -1, -1, 0, 1), 1);
        EXPECT_EQ(caret.Move(c.code, CEditCaret::kSelectPlain), 1);
        EXPECT_EQ(PlaceOf(caret), (Place{0, c.to}));
    }
}

// A stop bit matters only where a step would leave the line. There Move returns 0, the caret stays
// and the error is 100, the same outcome as a left step at the text's start with no bit set.
TEST_F(CaretStepsTest, StopBitsHoldStepsAtTheParagraphsEdgeAndLetterCountingStepsByStops) {
    struct Case {
        const char* name;
        uint32_t bits;
        int32_t code;
        Place from;
        Place to;
        int32_t result;
        int32_t error;
    };
    const Case cases[] = {
        {"left into the previous line", 0, kLeft, {1, 0}, {0, 12}, 1, 0},
        {"right into the next line", 0, kRight, {0, 12}, {1, 0}, 1, 0},
        {"stop at line edge, left", caret_state::kStopLineEdge, kLeft, {1, 0}, {1, 0}, 0, 100},
        {"stop at line edge, right", caret_state::kStopLineEdge, kRight, {0, 12}, {0, 12}, 0, 100},
        {"bit 17, left", caret_state::kKeepStatusLine, kLeft, {1, 0}, {1, 0}, 0, 100},
        {"inside a line the bits do not matter", caret_state::kStopLineEdge, kLeft, {1, 2}, {1, 1}, 1, 0},
        {"left at the text's start", 0, kLeft, {0, 0}, {0, 0}, 0, 100},
        {"letter counting, left", CEditCaret::kLetterCounting, kLeft, {1, 2}, {1, 1}, 1, 0},
        {"letter counting, right", CEditCaret::kLetterCounting, kRight, {1, 1}, {1, 2}, 1, 0},
        {"letter counting, left over the edge", CEditCaret::kLetterCounting, kLeft, {1, 0}, {0, 12}, 1, 0},
        {"letter counting, right over the edge", CEditCaret::kLetterCounting, kRight, {0, 12}, {1, 0}, 1, 0},
    };
    Load(kText);
    CEditCaret& caret = Caret();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One caret serves every row, so the bits of the row before must go first; a leftover stop
        // bit would hold the later rows that cross an edge.
        caret.ClearStateBits(caret_state::kStopLineEdge | caret_state::kKeepStatusLine | CEditCaret::kLetterCounting);
        ASSERT_EQ(caret.MoveTo(c.from.item, c.from.line, -1, -1, 0, 1), 1);
        caret.SetStateBits(c.bits);
        // Reset after the placement, so that the error read below comes from this row's Move
        // alone.
        caret.SetError(0);
        EXPECT_EQ(caret.Move(c.code, CEditCaret::kSelectPlain), c.result);
        EXPECT_EQ(PlaceOf(caret), c.to);
        EXPECT_EQ(caret.GetError(), c.error);
    }
}

TEST_F(CaretStepsTest, LetterAndCharacterStepsCrossIntoEnterableParagraphs) {
    struct Case {
        int32_t code;
        Place from;
        Place to;
        int32_t result;
    };
    const Case cases[] = {
        {kNextLetter, {0, 12}, {1, 0}, 1},     {kPrevLetter, {1, 0}, {0, 12}, 1},
        {kNextCharacter, {1, 1}, {1, 2}, 1},   {kPrevCharacter, {2, 0}, {1, 3}, 1},
        {kNextCharacter, {2, 3}, {2, 3}, 0},   // the text's end: the caret stays
        {kPrevLetter, {0, 0}, {0, 0}, 0},
    };
    Load(kText);
    CEditCaret& caret = Caret();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " from line " << c.from.line);
        ASSERT_EQ(caret.MoveTo(c.from.item, c.from.line, -1, -1, 0, 1), 1);
        caret.SetError(0);
        EXPECT_EQ(caret.Move(c.code, CEditCaret::kSelectPlain), c.result);
        EXPECT_EQ(PlaceOf(caret), c.to);
        // The expected error follows from the result, so the table needs no column for it.
        EXPECT_EQ(caret.GetError(), c.result == 1 ? 0 : caret_error::kPlacementRefused);
    }
}

// PrevLetter is called directly at the very first position, where it must fail. The kind is set to
// kNone after the placement, so a failed step that left another kind behind would show.
TEST_F(CaretStepsTest, LetterStepsKeepTheCaretKindAndPlaceWhenTheyFail) {
    Load(kText);
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveTo(0, 0, -1, -1, 0, 1), 1);
    caret.SetCaretKind(caret_kind::kNone);
    const CTextPos before = caret.GetPosition();
    EXPECT_EQ(caret.PrevLetter(1), 0);
    EXPECT_EQ(caret.GetCaretKind(), caret_kind::kNone);
    EXPECT_EQ(caret.GetPosition().Line, before.Line);
    EXPECT_EQ(caret.GetPosition().Item, before.Item);
}

TEST_F(CaretStepsTest, PositionsBeforeAndAfterAPositionLeaveTheCaretAlone) {
    Load(kText);
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveTo(1, 2, -1, -1, 0, 1), 1);
    const Place caretPlace = PlaceOf(caret);
    struct Case {
        bool after;
        Place from;
        Place to;
        int32_t result;
    };
    const Case cases[] = {
        {false, {1, 2}, {1, 1}, 1}, {false, {1, 0}, {0, 12}, 1}, {false, {0, 0}, {0, 0}, 0},
        {true, {0, 12}, {1, 0}, 1}, {true, {1, 1}, {1, 2}, 1},   {true, {2, 3}, {2, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.after ? "after" : "before") << " line " << c.from.line << " item "
                                          << c.from.item);
        // Copying the caret's position fills the remaining fields with real values; only line and
        // item vary.
        CTextPos from = caret.GetPosition();
        from.Line = c.from.line;
        from.Item = c.from.item;
        CTextPos out = from;
        EXPECT_EQ(c.after ? caret.PosAfter(from, out) : caret.PosBefore(from, out), c.result);
        EXPECT_EQ((Place{out.Line, out.Item}), c.to);
        EXPECT_EQ(PlaceOf(caret), caretPlace);
    }
    // Positions the text does not hold step nowhere.
    const auto hostile = [&](uint16_t textId, int32_t line, int32_t item) {
        CTextPos position = caret.GetPosition();
        position.TextId = textId;
        position.Line = line;
        position.Item = item;
        return position;
    };
    // Each position has one field out of range: an unknown text, a line past the end or negative,
    // or an item negative or far too large. The int32_t maximum also covers arithmetic, since
    // adding one before a range check would overflow.
    for (const CTextPos& bad : {hostile(77, 0, 1), hostile(0, 9, 0), hostile(0, -1, 0), hostile(0, 0, -3),
                                hostile(0, 0, std::numeric_limits<int32_t>::max()), hostile(0, std::numeric_limits<int32_t>::max(), 0)}) {
        CTextPos out;
        EXPECT_EQ(caret.PosBefore(bad, out), 0);
        EXPECT_EQ(caret.PosAfter(bad, out), 0);
    }
    EXPECT_EQ(PlaceOf(caret), caretPlace);
}

// Counting half cells as 2 x item + half, the walk goes 9, 8, 7: item 4 right half, item 4 left
// half, item 3 right half.
TEST_F(CaretStepsTest, TwoWholeRuledLineStepsLeftFromARightHalfReachTheRightHalfBefore) {
    Load(kText);
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.SetFunctionMode(caret_mode::kRuledLine), 1);
    caret.SetCaretKind(caret_kind::kRuledLine);
    // Column unit code 1: each step goes by a half cell.
    caret.ClearStateBits(caret_state::kKeisenColumnUnit | caret_state::kKeisenLineUnit);
    // The column code sits from bit 4 and the line code from bit 6. Both fields are cleared first
    // so that no bit of an earlier code mixes with the new ones.
    caret.SetStateBits(1u << 4 | 1u << 6);
    ASSERT_EQ(caret.MoveTo(4, 0, 1, 0, 0, 1), 1);
    // The second step starts where this one ends, so a failure here ends the test.
    ASSERT_EQ(caret.Move(kLeft, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetPosition().Item, 4);
    EXPECT_EQ(caret.GetPosition().ColumnHalf, 0);
    ASSERT_EQ(caret.Move(kLeft, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetPosition().Item, 3);
    EXPECT_EQ(caret.GetPosition().ColumnHalf, 1);
}

}  // namespace
}  // namespace vlk::testing
