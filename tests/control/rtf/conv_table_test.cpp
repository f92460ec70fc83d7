/*
 * Checks the ownership and index rules of a converted table, whose rows hold cells and whose cells
 * hold text ranges. Adding returns a pointer for filling in the new part, lookups outside the
 * range give null, and removing hands the part back to the caller.
 */
#include <gtest/gtest.h>

#include "control/rtf/conv_table.h"

namespace vlk {
namespace {

TEST(ConvTableTest, RowsCellsAndRangesAreAddressedByIndex) {
    CConvTable table;
    CConvTableRow* row = table.AddRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(table.RowAt(table.RowCount()), nullptr);
    EXPECT_EQ(table.RowAt(-1), nullptr);
    CConvTableCell* second = row->AddCell();
    // Inserting at 0 moves the earlier cell to index 1, yet the pointer to it stays valid, as the
    // comparisons below need.
    CConvTableCell* first = row->InsertCell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(row->InsertCell(5), nullptr);
    EXPECT_EQ(row->CellAt(0), first);
    EXPECT_EQ(row->CellAt(1), second);
    EXPECT_EQ(row->CellAt(row->CellCount()), nullptr);

    // A new cell: no lines, no shading or alignment, no columns, span 1, with text.
    EXPECT_EQ(first->BorderKinds[CConvTableCell::kSideTop], CConvTableCell::kNoLine);
    EXPECT_EQ(first->BorderColors[CConvTableCell::kSideBottom], 0xFFFFFFFFu);
    EXPECT_EQ(first->ShadingPattern, 255);
    EXPECT_EQ(first->Alignment, 255);
    EXPECT_EQ(first->FirstColumn, -1);
    EXPECT_EQ(first->Span, 1);
    EXPECT_TRUE(first->HasText);

    CConvCellRange* range = first->AddRange();
    ASSERT_NE(range, nullptr);
    // -1 marks an end of the range that is not set yet; 0 would be a real text position.
    EXPECT_EQ(range->Start, -1);
    EXPECT_EQ(range->ItemEnd, -1);
    EXPECT_EQ(first->RangeAt(1), nullptr);
    EXPECT_NE(first->RemoveRange(0), nullptr);
    EXPECT_EQ(first->RangeCount(), 0);

    // Removing a row takes its cells with it.
    std::unique_ptr<CConvTableRow> removed = table.RemoveRow(0);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->CellCount(), 2);
    EXPECT_EQ(table.RowCount(), 0);
    // Removing from an empty table gives null and is no error.
    EXPECT_EQ(table.RemoveRow(0), nullptr);
}

}  // namespace
}  // namespace vlk
