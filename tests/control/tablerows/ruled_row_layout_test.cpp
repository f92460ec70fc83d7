// The page layout of a ruled-table row whose cell text overflows its row line: rows are made in
// front of it until the cell shows all its text, whatever closes the row below, and the
// paragraph after the row keeps its own line.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/layout/line_cell_queries.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "tests/control/tablerows/ruled_row_fixture.h"

namespace vlk::testing {
namespace {

class RuledRowLayoutTest : public RuledRowFixture {
protected:
    // The text the first cell of the row on line 1 shows over its row lines.
    std::u16string ShownText(int32_t rowLines) {
        std::u16string shown;
        for (int32_t n = 1; n < 1 + rowLines; ++n) {
            const CALineCell* cell = CellOf(n, 0);
            if (cell == nullptr) return shown;
            for (int32_t p = cell->TextStart; p < cell->TextStart + cell->ShiftedLength; ++p) shown += Body()->GetChar(p);
        }
        return shown;
    }
};

TEST_F(RuledRowLayoutTest, ACellGetsTheRowLinesItsTextNeeds) {
    struct Case {
        std::u16string text;
        bool closed;
        int32_t rowLines;
    };
    for (const Case& c : {Case{u"abcd", true, 1}, Case{u"abcdefghijkl", true, 2}, Case{u"abcdefghijklmnopq", true, 3},
                          Case{u"abcdefghijklmnopq", false, 3}, Case{u"abcdefghijklmnopqrstuvwxyz0123456789", false, 6}}) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + (c.closed ? " closed" : " open"));
        SetBodyWithRow(u"one\n", {{0, 16, c.text}, {16, 32, u"x"}}, c.closed, u"four\n");
        EXPECT_EQ(BodyArea()->Cells().CountRowLines(1, 0, false), c.rowLines);
        EXPECT_EQ(ShownText(c.rowLines), c.text);
        const int32_t after = 1 + c.rowLines;
        ASSERT_EQ(BodyArea()->Table().GetLineCellCount(after), 0);
        EXPECT_EQ(Body()->GetChar(BodyArea()->Table().GetLine(after)->StartPos()), u'f');
    }
}

// A tall cell gets its row lines one at a time, a row made in front of the rest of its text each
// time: the rest is not walked again for each (which grows with the square of the text).
TEST_F(RuledRowLayoutTest, ATallCellsTextIsWalkedOnceAsItsRowLinesAreMade) {
    std::u16string text;
    for (int32_t i = 0; i < 40; ++i) text += u"abcdefgh";
    SetBodyWithRow(u"one\n", {{0, 16, text}, {16, 32, u"x"}}, true, u"four\n");
    const int32_t rowLines = BodyArea()->Cells().CountRowLines(1, 0, false);
    EXPECT_GT(rowLines, 20);
    EXPECT_EQ(ShownText(rowLines), text);
    EXPECT_EQ(Body()->GetChar(BodyArea()->Table().GetLine(1 + rowLines)->StartPos()), u'f');
    // Each row made is read once, its markers and the text it takes; walking the rest of the
    // text again for every row made reads it about as many times as there are row lines.
    EXPECT_LT(BodyArea()->Table().RowUnitsScanned, 8 * static_cast<int64_t>(text.size()));
}

}  // namespace
}  // namespace vlk::testing
