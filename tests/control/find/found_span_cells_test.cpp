// A found span that ends in a ruled-table row: refused when its end lies in text of a cell that
// the row line does not show (its tail), or when it runs over a page break; else taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/find/found_span.h"
#include "control/find/text_scan_window.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "tests/control/find/search_fixture.h"
#include "tests/control/tablerows/ruled_table_text.h"

namespace vlk::test {
namespace {

class FoundSpanCellsTest : public SearchFixture {
protected:
    // "XY\n", a row of two cells sixteen characters wide, "ab" and "pqrs", then "ZW"; the body
    // laid out.
    void SetUp() override {
        SetBody(u"XY\nZW");
        const std::vector<testing::RuledCell> row = {{0, 32, u"ab", 255, 0, {}}, {32, 64, u"pqrs", 255, 0, {}}};
        ASSERT_GT(testing::InsertRuledRow(document.Body(), 3, row, true, &textStarts), 0);
        CEditParaCursor lines(root.GetLayoutState());
        ASSERT_EQ(lines.SelectText(0), 1);
        ASSERT_EQ(lines.RelayoutParas(0, -1), 1);
        ASSERT_EQ(cursor.SelectText(0), 1);
        ASSERT_EQ(textStarts.size(), 2u);
    }

    std::vector<int32_t> textStarts;
    CParaCursor cursor{root.GetLayoutState()};
};

TEST_F(FoundSpanCellsTest, AnEndInACellsUnshownTailIsRefused) {
    CTextScanWindow window(document.Body(), &document.Model());
    window.Setup(0, -1);
    CFoundSpan spans(cursor, window);
    const int32_t row = cursor.SeekCharIndex(textStarts[0]);
    ASSERT_GE(row, 0);
    ASSERT_NE(cursor.IsKeisenPara(), 0);
    CALineTable& lines = cursor.GetAreaLayoutOf(row)->Table();
    ASSERT_EQ(lines.GetLineCellCount(row), 2);
    // The row line shows the second cell's text but its last two units, as a row line does whose
    // cell could not grow for its text.
    int32_t cellLine = -1;
    int32_t column = -1;
    lines.GetCellIdentity(row, 1, cellLine, column);
    int32_t index = -1;
    CALineCell* cell = lines.FindCell(cellLine, column, row, index);
    ASSERT_NE(cell, nullptr);
    ASSERT_GE(cell->TextEnd - cell->TextStart, 3);
    cell->ShiftedLength = 2;
    const int32_t first = cursor.GetAreaLayoutOf(row)->Cells().GetCellTextStartAt(row, 0);
    const int32_t second = cell->TextStart;
    const int32_t shownEnd = second + 2;
    const struct {
        int32_t start, end;
        int32_t code;
    } cases[] = {
        {first, first + 1, kSpanTaken},                   // in the first cell
        {first, second - 1, kSpanTaken},                  // on to the second cell's marker
        {second, shownEnd - 1, kSpanTaken},               // the shown part of the second cell
        {second, shownEnd, kSpanEndInCellTail},           // its first unit not shown
        {0, cell->TextEnd - 1, kSpanEndInCellTail},       // from the line before to the tail's end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spans.CheckMatchSpan(c.start, c.end), c.code) << c.start << "-" << c.end;
    }
}

}  // namespace
}  // namespace vlk::test
