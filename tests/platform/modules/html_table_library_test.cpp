/*
 * Checks how a list of HTML table cells becomes a grid of character positions, first by calling
 * LayOutHtmlTable directly and then through the Ntb entries of a loaded module. The direct tests
 * build cells and a model with small helpers, lay them out on a line of a given number of
 * characters, and read widths, borders and text ranges from the grid. The module tests need a
 * fixed order: initialise a handle, give it a block's table, compute the size, read positions,
 * terminate. Tag data lives in a shared store, so the fixture releases what it added.
 */
#include "platform/modules/html/html_table_library.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/modules/html/html_table_datum.h"
#include "platform/modules/html/html_table_layout.h"

namespace plat::html {
namespace {

// Codes for widthUnit on a cell or a table. The cases below pair a width of 0 with unit 0 to mean
// that no width was given.
constexpr int32_t kPixels = 1;
constexpr int32_t kPercent = 2;

// The text range is half open: 0 to 1 is one character, and equal ends, as in 4 to 4, are an empty
// cell. Fields not set here keep the model's own defaults.
HtmlTableCellModel Cell(int32_t row, int32_t column, int32_t textStart, int32_t textEnd, int32_t rowSpan = 1,
                        int32_t columnSpan = 1) {
    HtmlTableCellModel cell;
    cell.row = row;
    cell.column = column;
    cell.rowSpan = rowSpan;
    cell.columnSpan = columnSpan;
    cell.textStart = textStart;
    cell.textEnd = textEnd;
    return cell;
}

// The model points into the vector and does not own the cells, so the vector must outlive the
// model and must not grow while the model is in use. The colour is an arbitrary distinct value
// that the span test looks for in the grid.
HtmlTableModel Model(const std::vector<HtmlTableCellModel>& cells, int32_t border = 1) {
    HtmlTableModel model;
    model.border = border;
    model.borderColour = 0x123456;
    model.cells = cells.data();
    model.cellCount = static_cast<int32_t>(cells.size());
    return model;
}

// A line of `chars` characters of 10 pixels each.
HtmlTableMetrics Line(int32_t chars) { return {chars, 1, 100}; }

// Reads one row's widths in characters. At() is dereferenced unchecked, so the row must lie inside
// the grid.
std::vector<int32_t> Widths(const HtmlTableGrid& grid, int32_t row = 0) {
    std::vector<int32_t> widths;
    for (int32_t c = 0; c < grid.columns; ++c) widths.push_back(grid.At(row, c)->columns);
    return widths;
}

TEST(HtmlTableLayout, ColumnWidthsFollowPixelsPercentAndTheTableWidth) {
    struct Case {
        const char* name;
        int32_t tableWidth, tableUnit;
        std::vector<std::pair<int32_t, int32_t>> cellWidths;  // per column: width, unit
        int32_t minColumn;
        std::vector<int32_t> expected;
    };
    // All cases use a line of 40 characters at 10 pixels each. Two columns of at least 30 would
    // need 60, so they share the 40 as 20 and 20. Half the line is 20, which three columns split
    // as 7, 7, 6, the earlier ones taking the remainder. With a table of 100 percent, a 25 percent
    // column gets 10 and the open one the other 30. A column of 150 percent counts as 100, yet
    // leaves its neighbour the least width: 39 and 1.
    const std::vector<Case> cases = {
        {"no widths: the least width each", 0, 0, {{0, 0}, {0, 0}}, 5, {5, 5}},
        {"no widths, at most the line", 0, 0, {{0, 0}, {0, 0}}, 30, {20, 20}},
        {"a table width shared", 200, kPixels, {{0, 0}, {0, 0}}, 1, {10, 10}},
        {"percent of the line", 50, kPercent, {{0, 0}, {0, 0}, {0, 0}}, 1, {7, 7, 6}},
        {"pixel column, the rest to the other", 0, 0, {{100, kPixels}, {0, 0}}, 4, {10, 4}},
        {"percent column of the table", 100, kPercent, {{25, kPercent}, {0, 0}}, 1, {10, 30}},
        {"fixed columns wider than the line", 0, 0, {{300, kPixels}, {100, kPixels}}, 1, {30, 10}},
        {"fixed columns stretched to the table", 400, kPixels, {{100, kPixels}, {100, kPixels}}, 1, {20, 20}},
        {"a percent over 100 is the whole", 0, 0, {{150, kPercent}, {0, 0}}, 1, {39, 1}},
    };
    for (const Case& c : cases) {
        std::vector<HtmlTableCellModel> cells;
        for (size_t i = 0; i < c.cellWidths.size(); ++i) {
            HtmlTableCellModel cell = Cell(0, static_cast<int32_t>(i), 0, 0);
            cell.width = c.cellWidths[i].first;
            cell.widthUnit = c.cellWidths[i].second;
            cells.push_back(cell);
        }
        // Built only after the last push_back, because a growing vector could move the cells away
        // from the model's pointer.
        HtmlTableModel model = Model(cells);
        model.width = c.tableWidth;
        model.widthUnit = c.tableUnit;
        const HtmlTableGrid grid = LayOutHtmlTable(model, {40, c.minColumn, 100});
        EXPECT_EQ(Widths(grid), c.expected) << c.name;
    }
}

TEST(HtmlTableLayout, SpannedCellsHaveBordersOnlyOnTheirOuterEdges) {
    // Row 0: a cell over two columns; rows 0-1 column 2: a cell over two rows; row 1: two cells.
    const std::vector<HtmlTableCellModel> cells = {Cell(0, 0, 0, 1, 1, 2), Cell(0, 2, 2, 3, 2, 1), Cell(1, 0, 4, 5),
                                                   Cell(1, 1, 6, 7)};
    const HtmlTableGrid grid = LayOutHtmlTable(Model(cells, 2), Line(30));
    // Fatal checks, since the positions below are dereferenced and a smaller grid must stop the
    // test first.
    ASSERT_EQ(grid.rows, 2);
    ASSERT_EQ(grid.columns, 3);
    using Borders = std::array<int32_t, 4>;  // top, bottom, left, right
    const HtmlTableCellData& wideFirst = *grid.At(0, 0);
    const HtmlTableCellData& wideRest = *grid.At(0, 1);
    // A spanned cell fills several grid positions, and -1 marks an edge inside the span. The left
    // half of the wide cell therefore lacks a right border and the right half a left one, while
    // both keep top and bottom.
    EXPECT_EQ(wideFirst.borderKind, (Borders{2, 2, 2, -1}));
    EXPECT_EQ(wideRest.borderKind, (Borders{2, 2, -1, 2}));
    // Only the first position of a span carries the text. The others get the empty range 0 to 0,
    // so the text is not shown twice.
    EXPECT_EQ(std::pair(wideFirst.textStart, wideFirst.textEnd), std::pair(0, 1));
    EXPECT_EQ(std::pair(wideRest.textStart, wideRest.textEnd), std::pair(0, 0));
    const HtmlTableCellData& tallFirst = *grid.At(0, 2);
    const HtmlTableCellData& tallRest = *grid.At(1, 2);
    EXPECT_EQ(tallFirst.borderKind, (Borders{2, -1, 2, 2}));
    EXPECT_EQ(tallRest.borderKind, (Borders{-1, 2, 2, 2}));
    EXPECT_EQ(std::pair(tallRest.textStart, tallRest.textEnd), std::pair(0, 0));
    EXPECT_EQ(grid.At(1, 1)->textStart, 6);
    EXPECT_EQ(tallFirst.borderColour[0], 0x123456);
    // A width belongs to the column, so a row broken up by spans reports the same widths as a row
    // of single cells.
    EXPECT_EQ(Widths(grid, 1), Widths(grid, 0));
}

TEST(HtmlTableLayout, CellAttributesAndBorderKinds) {
    // Three cells in a grid of two by two leave position (1, 1) without a cell.
    std::vector<HtmlTableCellModel> cells = {Cell(0, 0, 0, 1), Cell(0, 1, 2, 3), Cell(1, 0, 4, 4)};
    cells[0].header = 1;
    cells[0].backColour = 0x0000FF;
    cells[0].alignment = kAlignCentre;
    cells[1].alignment = 77;  // not an alignment: left
    HtmlTableModel model = Model(cells);
    model.backColour = 0x00FF00;
    const HtmlTableGrid grid = LayOutHtmlTable(model, Line(10));
    EXPECT_EQ(grid.At(0, 0)->header, 1);
    EXPECT_EQ(grid.At(0, 0)->backColour, 0x0000FF);
    EXPECT_EQ(grid.At(0, 0)->alignment, kAlignCentre);
    // This cell has no colour of its own and takes the table's, while the first cell's own colour
    // wins over it.
    EXPECT_EQ(grid.At(0, 1)->backColour, 0x00FF00);
    EXPECT_EQ(grid.At(0, 1)->alignment, kAlignLeft);
    // A position no cell holds: no borders, no text.
    EXPECT_EQ(grid.At(1, 1)->borderKind, (std::array<int32_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(grid.At(1, 1)->textEnd, 0);

    // Zero and negative borders mean no border, -1. Positive widths pass through unchanged until
    // the upper bound, so 7 stays 7 and 9999 becomes 255.
    for (const auto& [border, kind] : std::vector<std::pair<int32_t, int32_t>>{{0, -1}, {-3, -1}, {1, 1}, {2, 2}, {3, 3}, {7, 7}, {9999, 255}}) {
        EXPECT_EQ(TableBorderKind(border), kind) << border;
    }
}

TEST(HtmlTableLayout, OversizeTablesKeepEveryTextInTheLastPlacedCell) {
    // 1500 rows of 64 cells: 1000 rows, the last cell's text runs to the end of the table's;
    // of two cells: every row.
    std::vector<HtmlTableCellModel> tall;
    std::vector<HtmlTableCellModel> narrow;
    for (int32_t r = 0; r < 1500; ++r) {
        for (int32_t c = 0; c < kMaxLaidOutColumns; ++c) {
            // Numbers the cells row by row and gives cell n the one character at 2n, leaving a gap
            // of one before the next. The narrow table keeps the same numbering, so its text
            // offsets skip the columns it leaves out.
            const int32_t n = r * kMaxLaidOutColumns + c;
            tall.push_back(Cell(r, c, 2 * n, 2 * n + 1));
            if (c < 2) narrow.push_back(Cell(r, c, 2 * n, 2 * n + 1));
        }
    }
    const HtmlTableGrid rows = LayOutHtmlTable(Model(tall), Line(70));
    EXPECT_EQ(rows.rows, kMaxLaidOutPositions / kMaxLaidOutColumns);
    // The last placed cell is number 999 * 64 + 63 = 63999, so its text starts at 127998. Its end
    // is that of the very last cell, number 95999, at 191999: the text of the 500 dropped rows is
    // joined to it and not lost.
    EXPECT_EQ(rows.At(999, 63)->textStart, 2 * (999 * 64 + 63));
    EXPECT_EQ(rows.At(999, 63)->textEnd, 2 * (1500 * 64 - 1) + 1);
    // The limit is on positions, not on rows: 1500 rows of two cells are only 3000 positions, so
    // no row is dropped.
    EXPECT_EQ(LayOutHtmlTable(Model(narrow), Line(70)).rows, 1500);

    // 100 columns on a line of 70: 64 columns; on a line of 10: 10.
    std::vector<HtmlTableCellModel> wide;
    // The last of the 100 cells ends at 2 * 99 + 1 = 199, the end expected below wherever columns
    // are cut off.
    for (int32_t c = 0; c < 100; ++c) wide.push_back(Cell(0, c, 2 * c, 2 * c + 1));
    const HtmlTableGrid sixtyFour = LayOutHtmlTable(Model(wide), Line(70));
    EXPECT_EQ(sixtyFour.columns, kMaxLaidOutColumns);
    EXPECT_EQ(sixtyFour.At(0, 63)->textEnd, 199);
    const HtmlTableGrid ten = LayOutHtmlTable(Model(wide), Line(10));
    EXPECT_EQ(ten.columns, 10);
    // Ten columns on ten characters leave exactly one character each.
    EXPECT_EQ(Widths(ten), std::vector<int32_t>(10, 1));
    EXPECT_EQ(ten.At(0, 9)->textEnd, 199);

    // Huge spans and a cell over a taken position: the grid stays as the cells back it, the
    // displaced cell's text joins the cell before it.
    const std::vector<HtmlTableCellModel> odd = {Cell(0, 0, 0, 1, 1'000'000'000, 1'000'000'000), Cell(0, 0, 2, 3),
                                                 Cell(-1, 0, 4, 5)};
    // The row span adds no rows, as no cell starts below row 0. The second cell finds (0, 0) taken
    // and the third has a negative row, so the first cell's text end grows from 1 through 3 to 5.
    const HtmlTableGrid spans = LayOutHtmlTable(Model(odd), Line(40));
    EXPECT_EQ(spans.rows, 1);
    EXPECT_EQ(spans.columns, 40);  // as many as the line has characters
    EXPECT_EQ(spans.At(0, 0)->textEnd, 5);
}

// The entries, through the module table as the control calls them.
class TableLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureTableLibraryRegistered(TheModuleTable()));
        module_ = TheModuleTable().Load(kTableLibraryName);
        ASSERT_NE(module_, nullptr);
    }
    // Also runs when SetUp stopped at a failed check, hence the null test. The module goes first,
    // then the tag data that the blocks refer to.
    void TearDown() override {
        if (module_ != nullptr) EXPECT_TRUE(TheModuleTable().Free(module_));
        for (const uint32_t handle : handles_) TheHtmlTagData().Release(handle);
    }
    // Answers -1 when the entry is missing or refuses the argument list, which keeps such a
    // failure apart from the 0 and 1 the entries return.
    ModuleWord Call(std::string_view name, std::vector<ModuleWord> arguments) {
        const ModuleEntry* entry = TheModuleTable().GetEntry(module_, name);
        EXPECT_NE(entry, nullptr) << name;
        if (entry == nullptr) return -1;
        return entry->Call(arguments).value_or(-1);
    }
    // A block whose second tag-data handle holds the table (the first holds something else).
    HtmlDataBlock Block(std::vector<HtmlTableCellModel> cells, int32_t border) {
        // The plain datum in the first slot makes the library look past a handle that holds no
        // table.
        auto datum = std::make_unique<HtmlTableDatum>();
        datum->table.border = border;
        datum->cells = std::move(cells);
        HtmlDataBlock block;
        block.tagData[0] = TheHtmlTagData().Add(std::make_unique<HtmlTagDatum>());
        block.tagData[1] = TheHtmlTagData().Add(std::move(datum));
        // The block carries only handle numbers, so they are noted here for TearDown to release.
        handles_.push_back(block.tagData[0]);
        handles_.push_back(block.tagData[1]);
        return block;
    }
    // Entries take machine words, so pointers travel as integers. The constness is lost on the
    // way, and entries write through some of them.
    static ModuleWord Word(const void* pointer) { return reinterpret_cast<ModuleWord>(pointer); }

    ModuleTable::Handle module_ = nullptr;
    std::vector<uint32_t> handles_;
};

TEST_F(TableLibrary, LaysOutTheBlocksTableThroughItsEntries) {
    // The ranges match the text "A\nB\nC" with the line breaks as gaps. The third cell spans both
    // columns of row 1.
    const HtmlDataBlock block = Block({Cell(0, 0, 0, 1), Cell(0, 1, 2, 3), Cell(1, 0, 4, 5, 1, 2)}, 1);
    const char16_t text[] = u"A\nB\nC";
    const ModuleWord handle = Call("NtbInitialize", {});
    ASSERT_NE(handle, 0);
    HtmlTableCellData data;
    NtbTableSize size;
    EXPECT_EQ(Call("NtbComputeTableSize", {handle, 20, 10, 1, 1, 100, 160}), 0);  // no table yet
    ASSERT_EQ(Call("NtbMakeTableData", {handle, Word(&block), Word(text)}), 1);
    ASSERT_EQ(Call("NtbGetTable", {handle, Word(&size)}), 1);
    EXPECT_EQ(std::pair(size.rows, size.columns), std::pair(2, 2));
    EXPECT_EQ(Call("NtbGetTableData", {handle, 0, 0, Word(&data)}), 0);  // not laid out yet
    // A line of no characters and a zero in the sixth argument are both refused, and the valid
    // call that follows shows that the handle stays usable.
    EXPECT_EQ(Call("NtbComputeTableSize", {handle, 0, 10, 1, 1, 100, 160}), 0);
    EXPECT_EQ(Call("NtbComputeTableSize", {handle, 20, 10, 1, 1, 0, 160}), 0);
    ASSERT_EQ(Call("NtbComputeTableSize", {handle, 20, 10, 1, 1, 100, 160}), 1);
    ASSERT_EQ(Call("NtbGetTableData", {handle, 1, 1, Word(&data)}), 1);
    // Position (1, 1) is the second half of the spanned cell: half of the 20 characters, with the
    // outer right border present.
    EXPECT_EQ(data.columns, 10);
    EXPECT_EQ(data.borderKind[3], 1);
    EXPECT_EQ(Call("NtbGetTableData", {handle, 2, 0, Word(&data)}), 0);
    EXPECT_EQ(Call("NtbGetTableData", {handle, 0, -1, Word(&data)}), 0);
    EXPECT_EQ(Call("NtbGetTableData", {handle, 0, 0, 0}), 0);
    EXPECT_EQ(Call("NtbTerminate", {handle}), 1);
    // The first call ends the handle, so a second terminate and a later read both find nothing.
    EXPECT_EQ(Call("NtbTerminate", {handle}), 0);
    EXPECT_EQ(Call("NtbGetTable", {handle, Word(&size)}), 0);
}

TEST_F(TableLibrary, RefusesBlocksWithoutATableAndUnknownHandles) {
    HtmlDataBlock empty;
    empty.tagData[0] = 0xFFFFFFF0;  // never given
    const ModuleWord handle = Call("NtbInitialize", {});
    ASSERT_NE(handle, 0);
    EXPECT_EQ(Call("NtbMakeTableData", {handle, Word(&empty), 0}), 0);
    EXPECT_EQ(Call("NtbMakeTableData", {handle, 0, 0}), 0);
    // This block does hold a table, so the refusal below can only come from the unknown handle.
    const HtmlDataBlock block = Block({Cell(0, 0, 0, 1)}, 0);
    EXPECT_EQ(Call("NtbMakeTableData", {handle + 1000, Word(&block), 0}), 0);
    EXPECT_EQ(Call("NtbGetTableData", {handle + 1000, 0, 0, 0}), 0);
    EXPECT_EQ(Call("NtbTerminate", {handle}), 1);
}

}  // namespace
}  // namespace plat::html
