// The document's row rules: a table row's rule data read from and written to its grid item, and
// table rows of a document body laid out through the page layout with them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/keisen/keisen_manager.h"
#include "control/layout/line_table.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_row_rules.h"
#include "control/textstore/attr_block.h"
#include "tests/control/editing/caret_move_fixture.h"
#include "tests/control/tablerows/ruled_table_text.h"

namespace vlk::testing {
namespace {

constexpr uint16_t kRuled = keisen_flag::kUpperVertical | keisen_flag::kLowerVertical;

class KeisenRowRulesTest : public CaretMoveFixture {
protected:
    CTextStore& Text() { return *Body(); }
    CALineTable& Lines() { return BodyArea()->Table(); }
    const CALineCell& CellOf(int32_t line, int32_t index) { return *Lines().GetLine(line)->Cells->Cells.at(index); }

    CKeisenManager objects;
    CKeisenRowRules rules{objects};
};

TEST_F(KeisenRowRulesTest, ARowsRuleDataIsItsWholeGridItem) {
    SetBodyText(u"");
    const std::vector<RuledCell> cells{{0, 4, u"a"}, {4, 10, u"b"}};
    ASSERT_GT(InsertRuledRow(Text(), 0, cells, true), 0);
    CAttrBlock block(&Text());
    ASSERT_EQ(block.Attach(0), 1);
    const int32_t marker = block.Length();

    // Lines, kinds and the bottom rule come back; the grid reads the same item.
    std::vector<uint16_t> written = RuledRowFlags(cells, false);
    written[4] |= 0x10;
    written[7] |= keisen_flag::kBottomLine;
    const int32_t oldLength = block.Length();
    const int32_t change = rules.WriteRowColumns(Text(), marker, written);
    ASSERT_NE(change, ILineRowRules::kWriteFailed);
    ASSERT_EQ(block.Attach(0), 1);
    EXPECT_EQ(block.Length(), oldLength + change) << "the row's own block takes the item again";
    const int32_t marker2 = block.Length();
    std::vector<uint16_t> read;
    EXPECT_EQ(rules.ReadRowColumns(Text(), marker2, 10, read), 10);
    EXPECT_EQ(read, written);
    CKeisenLineGrid grid;
    ASSERT_EQ(grid.Resize(10), 1);
    ASSERT_EQ(grid.LoadFromStore(Text(), 0), 1);
    EXPECT_TRUE(grid.HasVertical(4, 3));
    EXPECT_EQ(grid.GetLineKind(4, 1), 1);

    // An item reaching past the last cell (to the line's end, as an RTF table's rows have it) is
    // read whole.
    std::vector<uint16_t> wider = written;
    wider.resize(16, 0);
    ASSERT_NE(rules.WriteRowColumns(Text(), marker2, wider), ILineRowRules::kWriteFailed);
    ASSERT_EQ(block.Attach(0), 1);
    EXPECT_EQ(rules.ReadRowColumns(Text(), block.Length(), 10, read), 16);
    EXPECT_EQ(read, wider);

    // A row whose cells reach another count than its item holds, or without a block, has none.
    const struct {
        const char* name;
        std::vector<RuledCell> cells;
        bool block;
    } cases[] = {{"cells wider than the item", {{0, 12, u"c"}}, true}, {"no attribute block", {{0, 10, u"d"}}, false}};
    const auto rightEdge = [](const std::vector<RuledCell>& row) {
        int32_t edge = 0;
        for (const RuledCell& cell : row) edge = std::max<int32_t>(edge, cell.End);
        return edge;
    };
    const int32_t length = Text().GetCount() - 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> none{1};
        if (c.block) {
            ASSERT_GT(InsertRuledRow(Text(), length, c.cells, true), 0);
            ASSERT_EQ(block.Attach(length), 1);
            ASSERT_NE(rules.WriteRowColumns(Text(), length + block.Length(), written), ILineRowRules::kWriteFailed);
            ASSERT_EQ(block.Attach(length), 1);
            EXPECT_EQ(rules.ReadRowColumns(Text(), length + block.Length(), rightEdge(c.cells), none), 0);
        } else {
            EXPECT_EQ(rules.ReadRowColumns(Text(), length, rightEdge(c.cells), none), 0);
        }
        EXPECT_TRUE(none.empty());
    }
    EXPECT_EQ(rules.WriteRowColumns(Text(), marker2, {}), ILineRowRules::kWriteFailed);
}

TEST_F(KeisenRowRulesTest, ANewRowTakesTheLineAttributesOfTheRowItWasMadeFrom) {
    SetBodyText(u"");
    ASSERT_GT(InsertRuledRow(Text(), 0, {{0, 4, u"a"}, {4, 8, u"b"}}, true), 0);
    // The row's line at 4 gets a style and colour on its upper half only.
    CKeisenLineGrid grid;
    ASSERT_EQ(grid.Resize(8), 1);
    ASSERT_EQ(grid.LoadFromStore(Text(), 0), 1);
    grid.ClearVertical(4, 4, 3);
    grid.SetVerticalAt({4, 4, 1, 3, 0xFF00, 2, 0x10});
    CAttrBlock block(&Text());
    ASSERT_EQ(block.Attach(0), 1);
    const std::vector<char16_t> units = grid.StoreToUnits();
    int32_t delta = 0;
    ASSERT_EQ(block.SetValue(CAttrBlock::kRunKeyAlias, static_cast<int32_t>(units.size()), units.data(), delta), 1);
    ASSERT_EQ(block.Attach(0), 1);

    // The new row's lower half continues the upper one; its flags carry no bottom line.
    std::vector<uint16_t> flags(8, 0);
    flags[0] = kRuled;
    flags[4] = kRuled | 0x10;
    ASSERT_NE(rules.WriteRowColumns(Text(), block.Length(), flags), ILineRowRules::kWriteFailed);
    CKeisenLineGrid made;
    ASSERT_EQ(made.Resize(8), 1);
    ASSERT_EQ(made.LoadFromStore(Text(), 0), 1);
    EXPECT_EQ(made.GetFlags(4), kRuled | 0x10);
    const KeisenLineRecord& record = *made.GetRecord(4);
    EXPECT_EQ(record.Style[0], 3);
    EXPECT_EQ(record.Style[1], 3);
    EXPECT_EQ(record.Color[1], 0xFF00u);
    EXPECT_EQ(record.Back[1], 2);
    EXPECT_FALSE(made.HasHorizontal(0, 2));
}

TEST_F(KeisenRowRulesTest, TableRowsOfTheBodyLayOutAsCellsAtTheirColumnEdges) {
    // Row 1 is open below: its cells go on in row 2; row 3 is closed off by row 2's rule.
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        SetBodyText(u"top\n");
        std::vector<int32_t> starts;
        int32_t pos = 4;
        pos += InsertRuledRow(Text(), pos, {{0, 8, u"ab"}, {8, 16, u"cd"}}, !open, &starts);
        pos += InsertRuledRow(Text(), pos, {{0, 8, u""}, {8, 16, u"ef"}}, true, &starts);
        pos += InsertRuledRow(Text(), pos, {{0, 16, u"gh"}}, true, &starts);
        ASSERT_EQ(Text().InsertChars(pos, 4, u"end\n"), 4);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);

        EXPECT_EQ(Lines().GetLineCellCount(0), 0);
        ASSERT_EQ(Lines().GetLineCellCount(1), 2);
        ASSERT_EQ(Lines().GetLineCellCount(2), 2);
        ASSERT_EQ(Lines().GetLineCellCount(3), 1);
        EXPECT_EQ(Lines().GetLineCellCount(4), 0);
        // Each cell is a segment from its left to its right column edge.
        const CALayoutLine& first = *Lines().GetLine(1);
        ASSERT_EQ(first.SegmentCount(), 2);
        EXPECT_EQ(first.Segments[0].Cell, 0);
        EXPECT_EQ(first.Segments[1].Cell, 1);
        EXPECT_EQ(first.Segments[0].Right, first.Segments[1].Left);
        EXPECT_EQ(first.Segments[1].Right - first.Segments[1].Left, first.Segments[0].Right - first.Segments[0].Left);
        EXPECT_EQ(first.Segments[1].StartPos, starts[1]);
        for (int32_t index = 0; index < 2; ++index) {
            int32_t cellLine = -1;
            int32_t column = -1;
            Lines().GetCellIdentity(2, index, cellLine, column);
            EXPECT_EQ(cellLine, open ? 1 : 2) << index;
            EXPECT_EQ(column, index);
        }
        int32_t cellLine = -1;
        int32_t column = -1;
        Lines().GetCellIdentity(3, 0, cellLine, column);
        EXPECT_EQ(cellLine, 3) << "a rule closes row 2 below";
    }
}

TEST_F(KeisenRowRulesTest, TheCaretStaysInItsCellAcrossTheRowLines) {
    // The cells' parts in row 1 are full: row 2's parts keep their own text.
    SetBodyText(u"");
    std::vector<int32_t> starts;
    int32_t pos = InsertRuledRow(Text(), 0, {{0, 16, u"あいうえ"}, {16, 32, u"かきくけ"}}, false, &starts);
    pos += InsertRuledRow(Text(), pos, {{0, 16, u"お"}, {16, 32, u"こさ"}}, true, &starts);
    ASSERT_EQ(Text().InsertChars(pos, 4, u"end\n"), 4);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    StartCaret();
    CEditCaret& caret = Caret();
    ASSERT_EQ(CellOf(1, 1).TextStart, starts[3]);

    // Right to the next cell of the row; in the row below, the caret's cell is the one that
    // started above, and left goes to the row's own first cell.
    ASSERT_EQ(caret.MoveToCharIndex(starts[0] + 1, 0, 1), 1);
    EXPECT_EQ(caret.GetPosition().Line, 0);
    ASSERT_EQ(caret.Move(8, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), starts[1]);
    ASSERT_EQ(caret.MoveToCharIndex(starts[3] + 1, 0, 1), 1);
    EXPECT_EQ(caret.GetPosition().Line, 1);
    int32_t cellLine = -1;
    int32_t column = -1;
    EXPECT_TRUE(Lines().GetCellOfPosition(1, caret.GetCharIndex(), cellLine, column));
    EXPECT_EQ(cellLine, 0) << "the caret's cell started in the row above";
    EXPECT_EQ(column, 1);
    ASSERT_EQ(caret.Move(7, CEditCaret::kSelectPlain), 1);
    EXPECT_EQ(caret.GetCharIndex(), starts[2]);
}

}  // namespace
}  // namespace vlk::testing
