// The shading a table row gives its cells: the pattern and decoration colour of the first item
// of each visual cell, also on the row lines a cell continues into.

#include <gtest/gtest.h>

#include "control/layout/line_cell_shading.h"
#include "control/textstore/text_attr_record.h"
#include "tests/control/layout/table_rows_fixture.h"

namespace vlk::testing {
namespace {

class LineCellShadingTest : public TableRowsTest {
protected:
    // Gives the item of the line's index-th cell a pattern and decoration colour.
    void Shade(int32_t line, int32_t index, uint8_t pattern, uint32_t colour) {
        const CALineCell& cell = CellOf(line, index);
        CTextAttrRecord record = CTextAttrRecord::Blank();
        record.Pattern = pattern;
        record.DecoColor = colour;
        record.Flags |= CTextAttrRecord::kNotBlank;
        ASSERT_EQ(store.SetCharAttrs(cell.TextStart - cell.MarkerLength, 1, &record), 1);
    }
};

TEST_F(LineCellShadingTest, EachRowLineOfACellShowsTheShadingOfItsFirstItem) {
    struct Case {
        const char* name;
        bool closed;           // a rule under the upper row closes its cells
        uint8_t lowerPattern;  // what the lower row's second cell shows
        uint32_t lowerColour;
    };
    for (const Case c : {Case{"closed", true, 30, 0x00FF00}, Case{"open", false, 105, 0x0000FF}}) {
        SCOPED_TRACE(c.name);
        SetTable(Row(u"あ", u"い", c.closed) + Row(u"う", u"え"));
        rowRules.allowEdits = false;
        LayOutAll();
        ASSERT_EQ(table.GetLineCellCount(1), 2);
        Shade(0, 1, 105, 0x0000FF);
        Shade(1, 1, 30, 0x00FF00);
        const CALineCellShading upper = GetCellShading(table, CellOf(0, 1));
        EXPECT_EQ(upper.Pattern, 105);
        EXPECT_EQ(upper.Colour, 0x0000FFu);
        const CALineCellShading lower = GetCellShading(table, CellOf(1, 1));
        EXPECT_EQ(lower.Pattern, c.lowerPattern);
        EXPECT_EQ(lower.Colour, c.lowerColour);
        // A cell whose item was never shaded has no shading.
        EXPECT_FALSE(GetCellShading(table, CellOf(1, 0)).IsSet());
    }
}

TEST_F(LineCellShadingTest, ACellWhoseFirstPartIsGoneHasNoShading) {
    SetTable(Row(u"あ", u"い"));
    rowRules.allowEdits = false;
    LayOutAll();
    Shade(0, 0, 40, 0);
    CALineCell stray = CellOf(0, 0);
    stray.RowLine = 7;  // no such line
    EXPECT_FALSE(GetCellShading(table, stray).IsSet());
    EXPECT_EQ(GetCellShading(table, CellOf(0, 0)).Pattern, 40);
}

}  // namespace
}  // namespace vlk::testing
