// The line cursor's half-cell, cell and row queries, and the text span of a line cut by stops.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "control/editing/edit_layout_state.h"
#include "control/editing/line_text_span.h"
#include "control/editing/para_cell_queries.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos_half_cells.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

// Three full-width characters, two half-width ones, one more full-width one and the break;
// the fixed metrics give full-width items 374 apart, half-width ones 187 and a pitch of 187: a
// full-width character takes two columns.
const std::u16string kMixedLine = u"\u3042\u3044\u3046ab\u3048\n\u3042";

class LineCellQueriesTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(kMixedLine);
    }
    // Makes body line 0 the first row line of a one-cell table row whose text is [1, 4).
    void MakeLine0ATableRow() {
        CALayoutLine* line = BodyArea()->Table().GetLine(0);
        ASSERT_NE(line, nullptr);
        line->Cells = std::make_unique<CALineCellList>();
        line->Cells->Cells.push_back(std::make_unique<CALineCell>(CALineCell{1, 1, 4, 3, 0, 6, 255, 0, 0, 0}));
        line->Segments[0].Cell = 0;
    }
};

TEST_F(LineCellQueriesTest, HalfCellsNameTheItemUnderTheirOffset) {
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    // Half cell 2 x item + 1 + half lies half pitches from the line start.
    const int32_t pitch = BodyArea()->Lines().GetDoublePitch(0) / 2;
    EXPECT_EQ(pitch, 187);
    EXPECT_EQ(cursor.AreaLineQuery(0, 3), pitch + pitch / 2);
    struct Case {
        int32_t item;
        int32_t half;
        int32_t index;
    };
    const Case cases[] = {
        {0, 1, 0}, {1, 1, 1},   // the middle of the first character, then the next one's start
        {2, 0, 1}, {5, 0, 2},   // both columns of a full-width character name it
        {6, 0, 3}, {7, 0, 4},   // the narrow characters take a column each
        {8, 0, 5}, {10, 0, 6},  // the last full-width character, then the break
        {50, 1, 6},             // past the items: the break
        {std::numeric_limits<int32_t>::max(), 1, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cursor.GetHalfLinePos(c.item, c.half), c.index) << c.item << "/" << c.half;
    }
    // The query runs in item mode and gives the half-cell mode back.
    State().GetLineQuery().SetMode(CLineQueryState::kHalfCellMode);
    EXPECT_EQ(cursor.GetHalfLinePos(4, 0), 2);
    EXPECT_EQ(State().GetLineQuery().GetMode(), CLineQueryState::kHalfCellMode);
    State().GetLineQuery().SetMode(CLineQueryState::kItemMode);

    CParaCursor unseated(State());
    EXPECT_EQ(unseated.GetHalfLinePos(0, 0), -1);
}

TEST_F(LineCellQueriesTest, InTheHalfCellModeTheItemsAreTheHalfCellsOfTheGrid) {
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    State().GetLineQuery().SetMode(CLineQueryState::kHalfCellMode);
    // Two half cells a column, up to the line's last half cell, each at its grid offset.
    EXPECT_EQ(cursor.GetLastLineIndex(), cursor.GetLastHalfCell());
    for (const int32_t k : {0, 1, 3, 6, 11}) {
        CALayoutPoint origin;
        ASSERT_EQ(cursor.GetLineOrigin(k, origin, false), 1);
        EXPECT_EQ(origin.X, cursor.AreaLineQuery(0, k)) << k;
    }
    // The item at an offset is the half cell under it, not the character.
    EXPECT_EQ(cursor.ClampLine(3 * 187 + 10, 0), 6);
    State().GetLineQuery().SetMode(CLineQueryState::kItemMode);
    EXPECT_EQ(cursor.GetLastLineIndex(), 6);  // six characters and the break
}

TEST_F(LineCellQueriesTest, HalfLinePositionTakesTheColumnHalfAndKeepsBadTargetsOut) {
    CParaCursor cursor(State());
    CALayoutKey key;
    int32_t page = -1;
    ASSERT_EQ(cursor.GetParaKeyOf(0, key, page), 1);

    CTextPos pos;
    ASSERT_EQ(SetHalfLinePos(pos, State(), 0, 3, 0, 1, key, page), 1);
    EXPECT_EQ(pos.CharIndex, 2) << "half 1 of column 3 lies at the start of the third character";
    EXPECT_EQ(pos.Item, 3);
    EXPECT_EQ(pos.ColumnHalf, 1);
    EXPECT_EQ(pos.LineHalf, 0);
    EXPECT_EQ(pos.Line, 0);
    EXPECT_EQ(pos.Page, page);
    EXPECT_EQ(pos.Element, 0);
    EXPECT_EQ(pos.TextId, CTextPos::kBodyText);

    ASSERT_EQ(SetHalfLinePos(pos, State(), 1, 0, 1, 0, key, page), 1);
    EXPECT_EQ(pos.CharIndex, 7);
    EXPECT_EQ(pos.LineHalf, 1);

    const CTextPos before = pos;
    EXPECT_EQ(SetHalfLinePos(pos, State(), 9, 0, 0, 0, key, page), 0) << "no such line";
    EXPECT_EQ(SetHalfLinePos(pos, State(), -1, 0, 0, 0, key, page), 0);
    EXPECT_EQ(SetHalfLinePos(pos, State(), 0, 0, 0, 0, CALayoutKey{}, page), 0) << "a key of no box";
    EXPECT_EQ(pos, before);
}

// Items of a line built by hand: flags 0x400 mark the cell columns between cell texts.
class CellRunWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(items.Allocate(), 1);
        // Items: text 0-1, columns 2-3, text 4-5, column 6, text 7.
        const bool column[] = {false, false, true, true, false, false, true, false};
        for (int32_t i = 0; i < 8; ++i) {
            CALineItem* item = items.RecordOfItem(i);
            ASSERT_NE(item, nullptr);
            item->Flags = column[i] ? item_flag::kCellColumn : 0;
            item->Pos = column[i] ? -1 : 10 + i;
        }
        items.ItemCount = 8;
    }
    CALineItemArray items{nullptr, 2};
};

TEST_F(CellRunWalkTest, WalksStepOverCellColumns) {
    const int32_t next[][2] = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 7}, {6, 7}, {7, 7}, {-1, -1}, {8, -1}};
    for (const auto& c : next) EXPECT_EQ(NextCellRunStart(items, c[0]), c[1]) << "next from " << c[0];
    const int32_t prev[][2] = {{8, 7}, {7, 4}, {6, 4}, {5, 4}, {4, 0}, {3, 0}, {1, 0}, {0, -1}, {99, 7},
                               {std::numeric_limits<int32_t>::min(), -1}};
    for (const auto& c : prev) EXPECT_EQ(PrevCellRunStart(items, c[0]), c[1]) << "previous from " << c[0];
    const int32_t step[][3] = {{1, 1, 3}, {1, 2, 3}, {4, -1, 2}, {5, 1, 6}, {5, -1, 5}, {7, -1, 6}, {4, -2, 2},
                               {0, 0, 0}, {7, 1, 7}, {1, std::numeric_limits<int32_t>::max(), 1},
                               {1, std::numeric_limits<int32_t>::min(), 1}};
    for (const auto& c : step) EXPECT_EQ(StepCellColumns(items, c[0], c[1]), c[2]) << c[0] << " by " << c[1];
    EXPECT_EQ(LastItemStartingIn(items, 10, 15), 4);
    EXPECT_EQ(LastItemStartingIn(items, 12, 14), -1) << "the columns have no text";
    EXPECT_EQ(LastItemStartingIn(items, 17, 17), -1);
}

TEST_F(LineCellQueriesTest, CellsOfATableLine) {
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    int32_t rowLine = 0;
    int32_t column = 0;
    cursor.GetLineRange(2, rowLine, column);
    EXPECT_EQ(rowLine, -1) << "a line of text holds no cells";
    EXPECT_EQ(column, -1);
    EXPECT_EQ(cursor.NextCellRowStart(0), -1);
    EXPECT_EQ(cursor.PrevCellRowStart(3), -1);
    EXPECT_EQ(cursor.FindCellItem(0), -1);
    EXPECT_EQ(cursor.LineAtRangeEnd(0, 0), -1);

    MakeLine0ATableRow();
    EXPECT_EQ(cursor.GetCellTextStart(0), 1);
    EXPECT_EQ(cursor.GetCellTextEnd(0), 4);
    EXPECT_EQ(cursor.GetCellTextStart(1), -1);
    EXPECT_EQ(cursor.FindCellItem(0), 3);
    EXPECT_EQ(cursor.FindCellItem(-1), -1);
    cursor.GetLineRange(2, rowLine, column);
    EXPECT_EQ(rowLine, 0);
    EXPECT_EQ(column, 0);
    cursor.GetLineRange(99, rowLine, column);
    EXPECT_EQ(rowLine, -1);
    EXPECT_EQ(cursor.LineAtRangeEnd(0, 0), 3) << "the item that ends the cell's shown text";
    EXPECT_EQ(cursor.LineAtRangeEnd(0, 1), -1) << "no such cell";
    // A row without cell columns: the walks run out at the last item.
    EXPECT_EQ(cursor.NextCellRowStart(0), cursor.GetLastLineIndex());
    EXPECT_EQ(cursor.PrevCellRowStart(3), 0);
    EXPECT_EQ(cursor.StepFlaggedRows(2, 1), 2);
    EXPECT_EQ(cursor.StepFlaggedRowsBack(2, 1), 2);
}

TEST(LineTextSpanTest, StopsNarrowTheSpanToTheStretchesTheTextUses) {
    CALayoutLine line;
    line.Segments.resize(3);
    line.Segments[1].FrameLeft = 4000;
    line.Segments[2].FrameLeft = 9000;
    const std::vector<int32_t> stops = LineStopPositions(line);
    EXPECT_EQ(stops, (std::vector<int32_t>{4000, 9000}));
    EXPECT_TRUE(LineStopPositions(CALayoutLine{}).empty());

    struct Case {
        LineTextSpan given;
        int32_t firstX;
        int32_t pastLastX;
        int32_t start;
        int32_t end;
    };
    const Case cases[] = {
        {{-1, LineTextSpan::kNoEnd}, 100, 3000, -1, 4000},     // text in the first stretch ends at its stop
        {{-1, LineTextSpan::kNoEnd}, 100, 3700, -1, 9000},     // within half a double pitch of it: not
        {{-1, LineTextSpan::kNoEnd}, 4100, 8000, 4000, 9000},  // text starting in the second stretch
        {{-1, LineTextSpan::kNoEnd}, 9500, 12000, 9000, LineTextSpan::kNoEnd},
        {{200, 8500}, 100, 3000, 200, 4000},                   // only stops before the known end
        {{5000, 20000}, 5100, 20000, 5000, 20000},             // stops before the known start stay out
    };
    for (const Case& c : cases) {
        const LineTextSpan span = NarrowByStops(c.given, stops, c.firstX, c.pastLastX, 374);
        EXPECT_EQ(span.Start, c.start) << c.firstX << " " << c.pastLastX;
        EXPECT_EQ(span.End, c.end) << c.firstX << " " << c.pastLastX;
    }
    const LineTextSpan span{4000, 9000};
    EXPECT_TRUE(IsOutsideSpan(span, 3999));
    EXPECT_FALSE(IsOutsideSpan(span, 4000));
    EXPECT_FALSE(IsOutsideSpan(span, 9000));
    EXPECT_TRUE(IsOutsideSpan(span, 9001));
    EXPECT_FALSE(IsOutsideSpan(LineTextSpan{}, -5000));
}

TEST_F(LineCellQueriesTest, OutsideTheTextOfAOneStretchLine) {
    CParaCursor cursor(State());
    EXPECT_EQ(cursor.IsOutsideText({0, 0}), 1) << "no current line";
    ASSERT_EQ(cursor.SeekPara(0), 0);
    for (const int32_t x : {-100, 0, 1000, 14000}) EXPECT_EQ(cursor.IsOutsideText({x, 0}), 0) << x;
}

}  // namespace
}  // namespace vlk::testing
