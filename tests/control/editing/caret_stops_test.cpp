// Caret stops, item walks, display columns and the geometry of a line through the line cursor
// over laid-out body text.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "control/editing/para_cursor.h"
#include "control/editing/para_line_search.h"
#include "control/editing/text_pos_geometry.h"
#include "control/editing/text_pos_order.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

using CaretStopsTest = EditEngineFixture;

TEST_F(CaretStopsTest, ColumnsCountTabsToTheNextStop) {
    // Tab width 4: after three characters a tab takes one column, after four it takes four.
    SetBodyText(u"abc\tx\nabcd\tx\n\u3042\u3044\tx\n");
    CParaCursor cursor(State());
    struct Case {
        int32_t line;
        int32_t item;
        int32_t column;
    };
    const Case cases[] = {
        {0, 3, 3}, {0, 4, 4},  // the tab at column 3 counts 1
        {1, 4, 4}, {1, 5, 8},  // the tab at column 4 counts 4
        {2, 1, 2}, {2, 3, 8},  // wide characters count 2 each
    };
    for (const Case& c : cases) {
        int32_t value = c.item;
        ASSERT_EQ(cursor.ElementToColumn(value, c.line), 1) << c.line << " " << c.item;
        EXPECT_EQ(value, c.column) << c.line << " " << c.item;
        value = c.column;
        ASSERT_EQ(cursor.ColumnToElement(value, c.line), 1);
        EXPECT_EQ(value, c.item) << "column " << c.column << " of line " << c.line;
    }
    int32_t inTab = 6;  // a column inside the tab of line 1 gives the tab's item
    ASSERT_EQ(cursor.ColumnToElement(inTab, 1), 1);
    EXPECT_EQ(inTab, 4);
    for (int32_t bad : {-1, 0}) {
        int32_t value = bad;
        EXPECT_EQ(cursor.ElementToColumn(value, 0), bad) << bad;
    }
    int32_t value = 2;
    EXPECT_EQ(cursor.ElementToColumn(value, -1), -1);
    EXPECT_EQ(cursor.ElementToColumn(value, 99), -1);
}

TEST_F(CaretStopsTest, MoveLinesWalksAcrossLinesAndStopsAtTheTextEnd) {
    SetBodyText(u"abc\ndef\nxy");
    CParaCursor cursor(State());
    struct Case {
        int32_t index;
        int32_t count;
        int32_t position;
        int32_t line;
    };
    // An index is held by the item it ends (the line's start by item 0).
    const Case cases[] = {
        {0, 1, 1, 0},   {1, 3, 3, 0},  {1, 4, 4, 1},  // item 0 of line 1 follows item 3 of line 0
        {5, 2, 6, 1},   {0, 9, 9, 2},  {0, 10, 10, 2},  // item 2 of line 2 is the end mark
        {2, 50, 10, 2},  // past the last line: the end of that line
        {2, std::numeric_limits<int32_t>::max(), 10, 2},
    };
    for (const Case& c : cases) {
        int32_t item = -1;
        int32_t line = -1;
        EXPECT_EQ(cursor.MoveLines(c.index, c.count, 0, item, line), c.position) << c.index << "+" << c.count;
        EXPECT_EQ(line, c.line) << c.index << "+" << c.count;
        EXPECT_EQ(cursor.GetCurrentPara(), -1) << "the current line is kept";
    }
}

TEST_F(CaretStopsTest, ItemsOfALine) {
    SetBodyText(u"abc\ndef");
    CParaCursor cursor(State());
    ASSERT_EQ(cursor.SeekPara(0), 0);
    const int32_t last = cursor.GetLastLineIndex();
    for (int32_t i = 0; i <= last; ++i) {
        EXPECT_EQ(cursor.IsCaretStop(i, 0), 1) << i;
        EXPECT_EQ(cursor.CaretStopLineFrom(i, 0), i) << i;
    }
    EXPECT_EQ(cursor.PrevCaretStopLine(2, 0), 2);
    EXPECT_EQ(cursor.NextCaretStopLine(1, 0), 1);
    EXPECT_EQ(cursor.NextCaretStopLine(last, 0), last);
    const CParaItemSize missing = cursor.GetRowSize(last + 5);
    EXPECT_EQ(missing.Width, 176);
    EXPECT_EQ(missing.Thickness, 352);
    EXPECT_EQ(cursor.GetRowWord0(last + 5), 0);
    EXPECT_GT(cursor.GetRowSize(0).Width, 0);

    // Beyond the last item's end the search answers the item count; ClampLine the last index.
    const int32_t farX = GetLineExtentEnd(cursor.GetTable(), last, 0) + 1000;
    EXPECT_EQ(LineAtCoordinate(cursor.GetTable(), 0, farX, coordinate_mode::kInside), last + 1);
    EXPECT_EQ(cursor.ClampLine(farX, coordinate_mode::kInside), last);
    const int32_t middleOf1 = (GetLineStartOffset(cursor.GetTable(), 1, 0) + GetLineExtentEnd(cursor.GetTable(), 1, 0)) / 2;
    for (const int32_t mode : {coordinate_mode::kInside, coordinate_mode::kBefore}) {
        EXPECT_EQ(cursor.ClampLine(middleOf1, mode), 1) << mode;
    }
    EXPECT_EQ(cursor.ClampLine(middleOf1, coordinate_mode::kStartAfter), 2);
    EXPECT_EQ(cursor.IsTextEndLine(0), 0);
}

TEST_F(CaretStopsTest, PageOriginOfAPosition) {
    SetBodyText(u"abc\ndef");
    const CALayoutObject* body = Manager().FindObjectForLine(BodyArea(), 1);
    ASSERT_NE(body, nullptr);
    const CALayoutRect inner = body->GetInnerRect();
    CParaCursor cursor(State());
    CTextPos pos;
    pos.Line = 1;
    CALayoutPoint first;
    ASSERT_EQ(GetPageOrigin(pos, cursor, first), 1);
    EXPECT_EQ(first.X, inner.Left) << "item 0 starts at the box's start edge";
    EXPECT_GT(first.Y, inner.Top) << "line 1 lies below line 0";
    pos.Item = 2;
    CALayoutPoint third;
    ASSERT_EQ(GetPageOrigin(pos, cursor, third), 1);
    EXPECT_GT(third.X, first.X);
    EXPECT_EQ(third.Y, first.Y);
    pos.Line = 9;
    EXPECT_EQ(GetPageOrigin(pos, cursor, third), 0);
    pos.Line = 0;
    pos.TextId = 77;
    EXPECT_EQ(GetPageOrigin(pos, cursor, third), 0);
}

TEST(TextPosOrder, ByLineAndHalf) {
    CTextPos a;
    CTextPos b;
    a.Line = b.Line = 3;
    a.LineHalf = 1;
    b.LineHalf = 0;
    EXPECT_TRUE(IsAfterByPara(a, b));
    EXPECT_FALSE(IsAfterByPara(b, a));
    EXPECT_TRUE(IsBeforeByPara(b, a));
    b.LineHalf = 1;
    EXPECT_FALSE(IsAfterByPara(a, b));
    EXPECT_FALSE(IsBeforeByPara(a, b));
    b.Line = 2;
    EXPECT_TRUE(IsAfterByPara(a, b));
    a.Item = b.Item = 4;
    a.ColumnHalf = 0;
    b.ColumnHalf = 1;
    EXPECT_TRUE(IsBeforeByLine(a, b));
    EXPECT_FALSE(IsAfterByLine(a, a));
}

}  // namespace
}  // namespace vlk::testing
