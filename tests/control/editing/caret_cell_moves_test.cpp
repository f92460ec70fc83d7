// The caret's moves in ruled-line table rows (cells, ruled lines), the tab step outside them and
// the step between the input fields of a form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/editing/caret_move_fixture.h"
#include "tests/control/tablerows/ruled_table_text.h"

namespace vlk::testing {
namespace {

constexpr int32_t kDownCell = 6;
constexpr int32_t kLeftCell = 7;
constexpr int32_t kRightCell = 8;
constexpr int32_t kRightKeisen = 29;
constexpr int32_t kLeftKeisen = 30;
constexpr int32_t kNextFormField = 33;

class CaretCellMovesTest : public CaretMoveFixture {
protected:
    // Rows of two-letter cells "xy": a row listed in tableLines is a table row with a cell item
    // (half positions 8 × i to 8 × (i + 1)) before each pair, closed below; any other row is a
    // paragraph of the same letters. The cell texts' starts are kept.
    void LoadRows(int32_t rows, int32_t cellsPerRow, std::initializer_list<int32_t> tableLines) {
        SetBodyText(u"");
        CTextStore& body = *Body();
        int32_t pos = 0;
        cellStarts_.clear();
        for (int32_t r = 0; r < rows; ++r) {
            if (std::find(tableLines.begin(), tableLines.end(), r) != tableLines.end()) {
                std::vector<RuledCell> cells;
                for (int32_t c = 0; c < cellsPerRow; ++c)
                    cells.push_back({static_cast<uint16_t>(8 * c), static_cast<uint16_t>(8 * c + 8), u"xy"});
                pos += InsertRuledRow(body, pos, cells, true, &cellStarts_);
                continue;
            }
            std::u16string text;
            for (int32_t c = 0; c < cellsPerRow; ++c) {
                cellStarts_.push_back(pos + 2 * c);
                text += u"xy";
            }
            text += u"\n";
            ASSERT_EQ(body.InsertChars(pos, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
            pos += static_cast<int32_t>(text.size());
        }
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        for (const int32_t line : tableLines) ASSERT_GT(BodyArea()->Table().GetLineCellCount(line), 0) << line;
        StartCaret();
    }
    int32_t CellStart(int32_t row, int32_t cell, int32_t cellsPerRow) const {
        return cellStarts_[static_cast<size_t>(row * cellsPerRow + cell)];
    }

    std::vector<int32_t> cellStarts_;
};

TEST_F(CaretCellMovesTest, CellMovesGoBetweenTheCellsOfTableRows) {
    LoadRows(3, 3, {0, 1});
    CEditCaret& caret = Caret();
    const struct {
        int32_t code;
        int32_t fromRow, fromCell, fromOffset;
        int32_t toRow, toCell, toOffset;  // toCell -1: the caret stays
    } cases[] = {
        {kRightCell, 0, 0, 1, 0, 1, 0},    // the next cell's text
        {kRightCell, 0, 2, 0, 0, 2, 0},    // no cell after the row's last: 100, unmoved
        {kLeftCell, 0, 1, 1, 0, 0, 0},     // the previous cell
        {kLeftCell, 0, 0, 1, 0, 0, 1},     // none before the first
        {kDownCell, 0, 1, 1, 1, 1, 0},     // the cell below, at its start
        {kDownCell, 1, 2, 0, 1, 2, 0},     // the line below is no table row
        {kRightKeisen, 0, 0, 1, 0, 1, 0},  // the ruled line after the caret
        {kLeftKeisen, 0, 1, 1, 0, 1, 0},   // back to the own cell's start
        {kLeftKeisen, 0, 1, 0, 0, 0, 0},   // from there to the previous cell's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " from row " << c.fromRow << " cell " << c.fromCell);
        const int32_t from = CellStart(c.fromRow, c.fromCell, 3) + c.fromOffset;
        ASSERT_EQ(caret.MoveToCharIndex(from, 0, 1), 1);
        ASSERT_EQ(caret.GetCharIndex(), from);
        caret.SetError(0);
        const int32_t to = CellStart(c.toRow, c.toCell, 3) + c.toOffset;
        const bool moves = to != from;
        EXPECT_EQ(caret.Move(c.code, CEditCaret::kSelectPlain), moves ? 1 : 0);
        EXPECT_EQ(caret.GetCharIndex(), to);
        EXPECT_EQ(caret.GetError(), moves ? 0 : caret_error::kPlacementRefused);
    }
}

// Empty cells take the caret: in a row of cells "xy", "", "", "xy" and in a row of two empty
// cells, the cell moves and a placement at an empty cell's text stand in it.
TEST_F(CaretCellMovesTest, EmptyCellsTakeTheCaret) {
    SetBodyText(u"");
    CTextStore& body = *Body();
    cellStarts_.clear();
    int32_t pos = InsertRuledRow(body, 0, {{0, 8, u"xy"}, {8, 16, u""}, {16, 24, u""}, {24, 32, u"xy"}}, true,
                                 &cellStarts_);
    static_cast<void>(InsertRuledRow(body, pos, {{0, 8, u""}, {8, 16, u""}}, true, &cellStarts_));
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    StartCaret();
    CEditCaret& caret = Caret();
    const struct {
        int32_t code;  // -1: placed at the target's character index
        int32_t from, to;  // indices into the cells' text starts
    } cases[] = {
        {kRightCell, 0, 1}, {kRightCell, 1, 2}, {kRightCell, 2, 3}, {kLeftCell, 3, 2}, {kLeftCell, 2, 1},
        {kDownCell, 1, 5}, {kRightCell, 4, 5}, {kLeftCell, 5, 4}, {-1, 0, 1}, {-1, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " from " << c.from << " to " << c.to);
        const int32_t from = cellStarts_[static_cast<size_t>(c.from)];
        const int32_t to = cellStarts_[static_cast<size_t>(c.to)];
        ASSERT_EQ(caret.MoveToCharIndex(from, 0, 1), 1);
        ASSERT_EQ(caret.GetCharIndex(), from);
        EXPECT_EQ(c.code < 0 ? caret.MoveToCharIndex(to, 0, 1) : caret.Move(c.code, CEditCaret::kSelectPlain), 1);
        EXPECT_EQ(caret.GetCharIndex(), to);
    }
}

TEST_F(CaretCellMovesTest, TheRuledLineCursorStepsToTheCellEdgesPassingOneBesideIt) {
    // Cell edges at half cells 0, 8, 16 and 24.
    LoadRows(1, 3, {0});
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.SetFunctionMode(caret_mode::kRuledLine), 1);
    caret.SetCaretKind(caret_kind::kRuledLine);
    // Column unit 2 (code 1): a half cell at the line's end is not split off.
    caret.ClearStateBits(caret_state::kKeisenColumnUnit);
    caret.SetStateBits(0x10);
    const auto halfCell = [&caret] { return 2 * caret.GetPosition().Item + 1 + caret.GetPosition().ColumnHalf; };
    ASSERT_EQ(caret.MoveTo(1, 0, 0, 0, 0, 1), 1);
    ASSERT_EQ(halfCell(), 3);
    const struct {
        int32_t code;
        int32_t to;
    } steps[] = {{kRightKeisen, 8}, {kRightKeisen, 16}, {kLeftKeisen, 8}};
    for (const auto& step : steps) {
        ASSERT_EQ(caret.Move(step.code, CEditCaret::kSelectPlain), 1) << "code " << step.code;
        EXPECT_EQ(halfCell(), step.to);
    }
    ASSERT_EQ(caret.MoveTo(0, 0, 0, 0, 0, 1), 1);
    ASSERT_EQ(halfCell(), 1);
    caret.SetError(0);
    EXPECT_EQ(caret.Move(kLeftKeisen, CEditCaret::kSelectPlain), 0) << "the edge right beside the cursor is passed";
    EXPECT_EQ(caret.GetError(), caret_error::kPlacementRefused);
    EXPECT_EQ(halfCell(), 1);
}

TEST_F(CaretCellMovesTest, SentenceMovesInTableRowsGoByTheRowLines) {
    // Three table rows of one paragraph each: the sentence moves go from line to line.
    LoadRows(3, 2, {0, 1, 2});
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveToCharIndex(CellStart(1, 1, 2), 0, 1), 1);
    ASSERT_EQ(caret.Move(16, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetPosition().Line, 2) << "on the row's last line: the end of the next table row";
    ASSERT_EQ(caret.Move(15, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 0})) << "on a row's first line: the start of the row before";
}

TEST_F(CaretCellMovesTest, OutsideTablesCellMovesStepLinesTabsOrNothing) {
    LoadRows(2, 3, {});
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveToCharIndex(CellStart(0, 1, 3), 0, 1), 1);
    const Place start = PlaceOf(caret);
    caret.SetError(0);
    EXPECT_EQ(caret.Move(kLeftCell, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(caret.Move(kRightKeisen, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(caret.Move(kLeftKeisen, CEditCaret::kSelectPlain), 0);
    EXPECT_EQ(PlaceOf(caret), start);
    EXPECT_EQ(caret.GetError(), 0);
    ASSERT_EQ(caret.Move(kDownCell, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(PlaceOf(caret), (Place{1, 0})) << "the next line's start";
}

TEST_F(CaretCellMovesTest, TheTabStepGoesToTheNextTabStopOfTheLine) {
    Load(u"abcdefghij\nk");
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.Move(kRightCell, CEditCaret::kSelectPlain), 1);
    const int32_t firstStop = caret.GetPosition().Item;
    EXPECT_EQ(firstStop, 4) << "the first character at or after the area's first tab stop";
    EXPECT_EQ(caret.GetPosition().Line, 0);
    ASSERT_EQ(caret.Move(kRightCell, CEditCaret::kSelectPlain), 1);
    EXPECT_TRUE(caret.GetPosition().Item > firstStop || caret.GetPosition().Line == 1);
    // Past the line's last stop: the next line's start.
    for (int i = 0; i < 10 && caret.GetPosition().Line == 0; ++i) {
        ASSERT_EQ(caret.Move(kRightCell, CEditCaret::kSelectPlain), 1);
    }
    EXPECT_EQ(PlaceOf(caret), (Place{1, 0}));
}

TEST_F(CaretCellMovesTest, TheFormFieldStepGoesToTheInputFieldBelow) {
    const struct {
        const char* name;
        uint16_t upperKind;
        uint16_t lowerKind;
        int32_t result;
    } cases[] = {
        {"input field to input field", 50, 52, 1},
        {"kinds 49 and 54 too", 49, 54, 1},
        {"no input field below", 50, 10, 0},
        {"the caret after no input field", 10, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetBodyText(u"xy\nxy");
        CTextFieldAccess fields(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr);
        fields.Init(Body(), nullptr);
        const int32_t lower = fields.InsertField(4, c.lowerKind, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr);
        const int32_t upper = fields.InsertField(1, c.upperKind, 0, 0, nullptr, 0, 1, 0, 1, u"5", nullptr, nullptr);
        ASSERT_GT(lower, 0);
        ASSERT_GT(upper, 0);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        StartCaret();
        CEditCaret& caret = Caret();
        ASSERT_EQ(caret.MoveToCharIndex(1 + upper, 0, 1), 1);
        const Place before = PlaceOf(caret);
        EXPECT_EQ(caret.Move(kNextFormField, CEditCaret::kSelectPlain), c.result);
        if (c.result == 1) {
            EXPECT_EQ(caret.GetPosition().Line, 1);
            EXPECT_EQ(caret.GetCharIndex(), 1 + upper + 3 + lower) << "right after the lower field";
        } else {
            EXPECT_EQ(PlaceOf(caret), before);
        }
    }
}

TEST_F(CaretCellMovesTest, BottomOfLineStopsBeforeATableLinesTrailingBlanks) {
    SetBodyText(u"");
    std::vector<int32_t> starts;
    const int32_t length = InsertRuledRow(*Body(), 0, {{0, 8, u"xy"}, {8, 24, u"ab\u3000 "}}, true, &starts);
    ASSERT_GT(length, 0);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    StartCaret();
    CEditCaret& caret = Caret();
    ASSERT_EQ(caret.MoveToCharIndex(starts[1], 0, 1), 1);
    ASSERT_EQ(caret.Move(9, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), starts[1] + 2) << "after b, before the blanks";
    // From there the blanks are no longer beyond the caret: the line's end.
    ASSERT_EQ(caret.Move(9, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), starts[1] + 3);
    ASSERT_EQ(caret.MoveToCharIndex(starts[1], 0, 1), 1);
    ASSERT_EQ(caret.Move(10, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), starts[1] + 4) << "EndOfLine: after the blanks, before the row's end";
}

}  // namespace
}  // namespace vlk::testing
