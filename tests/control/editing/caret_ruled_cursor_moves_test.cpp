// The ruled-line cursor's steps in caret mode 2: by line halves and lines, by column halves and
// items within the line's grid, the first and last positions, and the rule's refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "control/editing/caret_modes.h"
#include "control/editing/caret_placement_state.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

// Where the cursor stands: line, line half, item, column half.
struct HalfCellPlace {
    int32_t line;
    int32_t lineHalf;
    int32_t item;
    int32_t columnHalf;
    friend bool operator==(const HalfCellPlace&, const HalfCellPlace&) = default;
};

void PrintTo(const HalfCellPlace& p, std::ostream* out) {
    *out << "(line " << p.line << "." << p.lineHalf << ", item " << p.item << "." << p.columnHalf << ")";
}

class CaretRuledCursorMovesTest : public CaretMoveFixture {
protected:
    // Ten letters, three, three (last item indices 10, 3, 3); the ruled-line cursor of caret
    // mode 2 at a half cell with the given unit codes.
    void StartCursor(uint32_t lineUnit, uint32_t columnUnit, HalfCellPlace at) {
        Load(u"aaaaaaaaaa\naaa\naaa");
        ASSERT_EQ(Caret().SetFunctionMode(caret_mode::kRuledLine), 1);
        Caret().SetCaretKind(caret_kind::kRuledLine);
        Caret().ClearStateBits(caret_state::kKeisenLineUnit | caret_state::kKeisenColumnUnit);
        Caret().SetStateBits(lineUnit << 6 | columnUnit << 4);
        ASSERT_EQ(Caret().MoveTo(at.item, at.line, at.columnHalf, at.lineHalf, 0, 1), 1);
        ASSERT_EQ(Where(), at);
    }
    // The line's advance in grid columns, as the layout gives it.
    int32_t LineAdvance(int32_t line) {
        CAAreaLayout* area = Caret().GetCursor().GetAreaLayout();
        return area != nullptr ? area->Lines().GetLineAdvanceAt(line) : 0;
    }
    HalfCellPlace Where() const {
        const CTextPos& p = edit_->GetCaret().GetPosition();
        return {p.Line, p.LineHalf, p.Item, p.ColumnHalf};
    }
    // Runs the codes in turn, each expected to land where it says (result 0: where it was).
    void Walk(std::initializer_list<std::pair<int32_t, HalfCellPlace>> steps) {
        for (const auto& [code, to] : steps) {
            const HalfCellPlace before = Where();
            Caret().SetError(0);
            const int32_t result = Caret().Move(code, CEditCaret::kSelectPlain);
            EXPECT_EQ(Where(), to) << "code " << code << " from line " << before.line << " item " << before.item;
            EXPECT_EQ(result, to == before ? 0 : 1) << "code " << code;
        }
    }
};

TEST_F(CaretRuledCursorMovesTest, StepsByHalvesCrossIntoTheNeighbouringLinesAndItems) {
    StartCursor(1, 1, {0, 0, 2, 0});
    Walk({{1, {0, 1, 2, 0}}, {1, {1, 0, 2, 0}}, {0, {0, 1, 2, 0}}, {0, {0, 0, 2, 0}}, {0, {0, 0, 2, 0}}});
    EXPECT_EQ(Caret().GetError(), caret_error::kPlacementRefused) << "no line above the first";
    Walk({{3, {0, 0, 2, 1}}, {3, {0, 0, 3, 0}}, {2, {0, 0, 2, 1}}, {2, {0, 0, 2, 0}}});
}

TEST_F(CaretRuledCursorMovesTest, WholeStepsKeepTheHalfAndReachTheLinesGridPastItsText) {
    // Line 1 holds three letters; its grid has two half cells per column of the line, so the
    // cursor goes on past the text to the grid's last half cell, 2 x advance - 1 (item
    // advance - 1, half 0), and no further.
    StartCursor(2, 2, {1, 1, 0, 0});
    const int32_t last = LineAdvance(1) - 1;
    ASSERT_GT(last, 4);
    Walk({{1, {2, 1, 0, 0}}, {0, {1, 1, 0, 0}}, {3, {1, 1, 1, 0}}, {3, {1, 1, 2, 0}}, {3, {1, 1, 3, 0}},
          {3, {1, 1, 4, 0}}});
    ASSERT_EQ(Caret().MoveTo(last - 1, 1, 0, 1, 0, 1), 1);
    Walk({{3, {1, 1, last, 0}}, {3, {1, 1, last, 0}}});
    EXPECT_EQ(Caret().GetError(), caret_error::kPlacementRefused);
    Walk({{2, {1, 1, last - 1, 0}}});
    ASSERT_EQ(Caret().MoveTo(1, 1, 0, 1, 0, 1), 1);
    Walk({{2, {1, 1, 0, 0}}, {2, {1, 1, 0, 0}}});
    EXPECT_EQ(Caret().GetError(), caret_error::kPlacementRefused);
}

TEST_F(CaretRuledCursorMovesTest, AHalfCellsOriginLiesOnTheLinesGridWhateverItsText) {
    // Full-width letters, half-width letters, an empty line: half cell 2 x 2 + 1 + 1 of each
    // starts six half pitches along the line.
    Load(u"\u3042\u3044\u3046\u3048\nabcd\n\nx");
    CParaCursor& cursor = Caret().GetCursor();
    CAAreaLayout* area = cursor.GetAreaLayout();
    ASSERT_NE(area, nullptr);
    for (int32_t line = 0; line < 3; ++line) {
        ASSERT_EQ(cursor.SeekPara(line), line);
        CALayoutPoint origin;
        ASSERT_EQ(cursor.GetHalfLineOrigin(2, 1, 0, origin), 1) << line;
        EXPECT_EQ(origin.X, area->Lines().HalfPitchToOffset(line, 6)) << line;
        EXPECT_GT(origin.X, 0) << line;
    }
    // A point placed on a line goes to the half cell of the grid nearest it, text or not.
    ASSERT_EQ(Caret().SetFunctionMode(caret_mode::kRuledLine), 1);
    Caret().SetCaretKind(caret_kind::kRuledLine);
    for (int32_t line = 0; line < 3; ++line) {
        ASSERT_EQ(cursor.SeekPara(line), line);
        const int32_t x = area->Lines().HalfPitchToOffset(line, 7);
        const int32_t y = cursor.GetParaLayoutValue(line, 0) + 1;
        ASSERT_EQ(Caret().PlaceAtPoint(x, y, 0, 0), 1) << line;
        EXPECT_EQ(Where(), (HalfCellPlace{line, Where().lineHalf, 3, 0})) << line;
    }
}

TEST_F(CaretRuledCursorMovesTest, PairStepsOfV6ModeOne) {
    StartCursor(2, 2, {0, 0, 2, 1});
    Caret().SetV6Mode(1);
    Walk({{3, {0, 0, 4, 1}}, {2, {0, 0, 2, 1}}});
    ASSERT_EQ(Caret().MoveTo(2, 0, 0, -1, 0, 1), 1);
    Walk({{3, {0, 0, 3, 0}}, {2, {0, 0, 2, 0}}});
}

TEST_F(CaretRuledCursorMovesTest, TheRuleWordRefusesStepsAcrossItsFixedLineOrItem) {
    StartCursor(1, 1, {0, 0, 2, 0});
    Caret().SetRuleWord(caret_rule::kKeepLine);
    EXPECT_EQ(Caret().Move(1, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kMoveRefused);
    Caret().SetRuleWord(caret_rule::kKeepItem);
    EXPECT_EQ(Caret().Move(3, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(Caret().GetError(), caret_error::kMoveRefused);
    Caret().SetRuleWord(0);
    EXPECT_EQ(Where(), (HalfCellPlace{0, 0, 2, 0}));
}

// Extends the cursor's reach by one half cell past the line's grid.
class ReachingController final : public IEditControllerSite {
public:
    explicit ReachingController(int32_t lastHalfCell) : last_(lastHalfCell) {}
    bool ExtendRuledCursorReach(int32_t, int32_t halfCell) override { return halfCell <= last_ + 1; }

private:
    int32_t last_;
};

TEST_F(CaretRuledCursorMovesTest, TheControllerMayExtendTheReachBeyondTheLine) {
    StartCursor(1, 1, {1, 0, 0, 0});
    const int32_t last = LineAdvance(1) - 1;
    ReachingController controller(2 * last + 1);
    edit_->SetControllerSite(&controller);
    ASSERT_EQ(Caret().MoveTo(last, 1, 0, 0, 0, 1), 1);
    Walk({{3, {1, 0, last, 1}}, {3, {1, 0, last, 1}}});
    ASSERT_EQ(Caret().MoveTo(last, 1, 0, 0, 0, 1), 1);
    Caret().SetStateBits(caret_state::kStopLineEdge);
    Walk({{3, {1, 0, last, 0}}});
    edit_->SetControllerSite(nullptr);
}

TEST_F(CaretRuledCursorMovesTest, FirstLastAndRowStartPositionsAreHalfCells) {
    StartCursor(1, 1, {1, 1, 1, 0});
    // JumpEnd: the last line's last half cell (its grid's: item advance - 1, half 0); JumpStart:
    // the first.
    const int32_t last = LineAdvance(2) - 1;
    Walk({{5, {2, 1, last, 0}}, {4, {0, 0, 0, 0}}});
    ASSERT_EQ(Caret().MoveTo(4, 0, 1, 0, 0, 1), 1);
    Walk({{11, {0, 0, 0, 0}}});
    // A MoveTo past the line's half cells lands on its last one.
    ASSERT_EQ(Caret().MoveTo(last + 5, 1, 1, 0, 0, 1), 1);
    EXPECT_EQ(Where(), (HalfCellPlace{1, 0, last, 0}));
}

}  // namespace
}  // namespace vlk::testing
