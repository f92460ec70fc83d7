// The free zones beside a line's text: its stops, whether the text reaches past a column, and
// the cells of the zone around a column.
#include <gtest/gtest.h>

#include <cstdint>

#include "control/editing/edit_caret.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "tests/control/editing/caret_move_fixture.h"

namespace vlk::testing {
namespace {

class CaretFreeZonesTest : public CaretMoveFixture {
protected:
    void SetUp() override {
        CaretMoveFixture::SetUp();
        Load(u"ab\nc");
        CParaCursor& cursor = Caret().GetCursor();
        ASSERT_EQ(cursor.SeekPara(0), 0);
        CAAreaLayout* area = cursor.GetAreaLayout();
        ASSERT_NE(area, nullptr);
        static_cast<void>(area->Lines().GetLineLeftEdge(0, left_));
        static_cast<void>(area->Lines().GetLineRightEdge(0, right_));
        int32_t height = 0;
        static_cast<void>(area->Lines().GetLineCharSize(0, cell_, height));
        textEnd_ = cursor.GetLineExtentEnd(cursor.GetLastLineIndex());
        ASSERT_GT(cell_, 0);
        ASSERT_LT(left_, textEnd_);
        ASSERT_LT(textEnd_ + 4 * cell_, right_) << "room for cells after the text";
    }
    int32_t left_ = 0;
    int32_t right_ = 0;
    int32_t cell_ = 0;
    int32_t textEnd_ = 0;
};

TEST_F(CaretFreeZonesTest, TheStopsAroundAColumnAreTheLineEdges) {
    int32_t stop = -1;
    ASSERT_EQ(Caret().FreeZoneStart(0, textEnd_ + 1, stop), 1);
    EXPECT_EQ(stop, left_);
    ASSERT_EQ(Caret().FreeZoneEnd(0, textEnd_ + 1, stop), 1);
    EXPECT_EQ(stop, right_);
    EXPECT_EQ(Caret().FreeZoneStart(0, left_ - 1, stop), 0) << "before the line";
    EXPECT_EQ(Caret().FreeZoneEnd(0, right_, stop), 0) << "at its end";
    EXPECT_EQ(Caret().FreeZoneStart(99, 0, stop), 0) << "no such line";
    // The result is 1 while the line's text still reaches past the column, as at the left edge,
    // and 0 at the text's end. A line that does not exist also gives 1.
    EXPECT_EQ(Caret().IsBeyondLastLine(0, left_), 1);
    EXPECT_EQ(Caret().IsBeyondLastLine(0, textEnd_), 0);
    EXPECT_EQ(Caret().IsBeyondLastLine(99, textEnd_), 1);
}

TEST_F(CaretFreeZonesTest, TheZoneAfterTheTextIsCountedInCellsFromTheTextsEnd) {
    struct Case {
        const char* name;
        int kind;  // 0 before, 1 around, 2 after
        int32_t column;
        int result;
        int32_t start;  // -1: not checked
    };
    const Case cases[] = {
        {"the text reaches past", 1, left_, 0, -1},
        {"the first cell", 1, textEnd_ + 1, 1, textEnd_},
        {"no cell before the first", 0, textEnd_ + 1, 0, -1},
        {"the cell after the first", 2, textEnd_ + 1, 1, -1},
        {"beyond the line", 1, right_, 0, -1},
        {"beyond the line, before", 0, right_ + cell_, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t start = -1;
        int32_t length = -1;
        const int result = c.kind == 0   ? Caret().GetZoneBefore(c.column, 0, start, length)
                           : c.kind == 1 ? Caret().GetZoneAround(c.column, 0, start, length)
                                         : Caret().GetZoneAfter(c.column, 0, start, length);
        ASSERT_EQ(result, c.result);
        // A failed query has no zone to check, so its start and length are left alone.
        if (result == 0) continue;
        // A cell is at least one character wide and less than two, so a remainder narrower than a
        // cell is absorbed and not left as its own cell. With cells of 10, a zone of 45 could not
        // end in a cell of 5.
        EXPECT_GE(length, cell_);
        EXPECT_LT(length, 2 * cell_);
        if (c.start >= 0) {
            EXPECT_EQ(start, c.start);
        }
    }
    // The cell after the first starts where the first ends; the last cell ends at the line's end,
    // and a column within half a cell of the end counts as in it.
    int32_t first = 0;
    int32_t firstLength = 0;
    int32_t next = 0;
    int32_t nextLength = 0;
    // The column at the text's end already belongs to the first cell.
    ASSERT_EQ(Caret().GetZoneAround(textEnd_, 0, first, firstLength), 1);
    ASSERT_EQ(Caret().GetZoneAfter(textEnd_, 0, next, nextLength), 1);
    EXPECT_EQ(next, first + firstLength);
    int32_t last = 0;
    int32_t lastLength = 0;
    ASSERT_EQ(Caret().GetZoneAround(right_ - 1, 0, last, lastLength), 1);
    EXPECT_EQ(last + lastLength, right_);
    int32_t nearEnd = 0;
    int32_t nearEndLength = 0;
    // Half a cell before the right edge must fall in the same cell as the last column, because the
    // last cell ends at the edge and is at least one cell wide.
    ASSERT_EQ(Caret().GetZoneAround(right_ - cell_ / 2, 0, nearEnd, nearEndLength), 1);
    EXPECT_EQ(nearEnd, last);
    EXPECT_EQ(Caret().GetZoneAfter(right_ - 1, 0, last, lastLength), 0) << "no cell after the last";
}

}  // namespace
}  // namespace vlk::testing
