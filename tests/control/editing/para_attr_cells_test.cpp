// The alignment of a box range over ruled-line table rows: the cells the box covers take it in
// their cell items and the paragraphs keep no alignment of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/keisen/keisen_row_cells.h"
#include "control/layout/pages/area_layout.h"
#include "tests/control/editing/caret_move_fixture.h"
#include "tests/control/tablerows/ruled_table_text.h"

namespace vlk::testing {
namespace {

// Writes and removes an alignment over ranges of a laid-out body text that holds two ruled-line
// table rows and a plain paragraph, and checks whether it lands in the rows' cell items or in a
// paragraph's own entry. SetUp inserts the text, lays it out and only then makes the style cursor.
// A test builds its range with Box, runs a range command on the cursor and reads the outcome back
// through Aligns or GetParaAttrState. The tests and Aligns share that one cursor, so a seek in
// either moves it for both.
class ParaAttrCellsTest : public CaretMoveFixture {
protected:
    // Two table rows of three cells "xy", then a paragraph.
    void SetUp() override {
        CaretMoveFixture::SetUp();
        SetBodyText(u"");
        CTextStore& body = *Body();
        int32_t pos = 0;
        for (int32_t r = 0; r < 2; ++r) {
            std::vector<RuledCell> cells;
            for (uint16_t c = 0; c < 3; ++c) {
                RuledCell cell;
                // Each cell begins where the one before it ends: 0 to 8, 8 to 16, 16 to 24.
                cell.First = static_cast<uint16_t>(8 * c);
                cell.End = static_cast<uint16_t>(8 * c + 8);
                cell.Text = u"xy";
                cells.push_back(cell);
            }
            // The returned length moves pos past the row, so the rows and then the tail text
            // follow one another. The cell starts of both rows gather in one list: cell c of row r
            // is at 3 * r + c, which makes index 4 the second row's middle cell.
            pos += InsertRuledRow(body, pos, cells, true, &cellStarts_);
        }
        const std::u16string tail = u"text\n";
        ASSERT_EQ(body.InsertChars(pos, static_cast<int32_t>(tail.size()), tail.data()), static_cast<int32_t>(tail.size()));
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        StartCaret();
        cursor_ = std::make_unique<CStyleParaCursorEx>(edit_->GetLayoutState());
        ASSERT_EQ(cursor_->SelectText(0), 1);
    }
    // The alignments of a row's cells.
    std::vector<int32_t> Aligns(int32_t line) {
        // The seek must come first, because the start and length read below are those of the
        // paragraph the cursor stands on.
        EXPECT_GE(cursor_->SeekPara(line), 0);
        CKeisenRowCells cells;
        const int32_t start = cursor_->GetParaStart();
        EXPECT_EQ(cells.Load(*Body(), start, start + cursor_->GetParaLength()), 1);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < cells.GetCount(); ++i) out.push_back(cells.GetCell(i)->Header.Align);
        return out;
    }
    CRangeUnit Box(int32_t from, int32_t to, int32_t type) {
        CTextPos anchor;
        anchor.CharIndex = anchor.Item = from;
        CTextPos extent;
        extent.CharIndex = extent.Item = to;
        CRangeUnit range;
        range.Begin(type, anchor, extent);
        return range;
    }

    std::vector<int32_t> cellStarts_;
    std::unique_ptr<CStyleParaCursorEx> cursor_;
};

TEST_F(ParaAttrCellsTest, AlignmentOnABoxRangeSetsTheCoveredCellsNotTheParagraphs) {
    // From the first row's middle cell to the second row's middle cell.
    const CRangeUnit box = Box(cellStarts_[1], cellStarts_[4] + 1, CRangeUnit::kTypeRectangle);
    EXPECT_EQ(cursor_->SetParaAttrInRange(box, 156, CCharAttrValue{0, 2}), 1);
    // The outer cells read 255, so the box took in the middle column alone and not the run of text
    // between its two corners.
    EXPECT_EQ(Aligns(0), (std::vector<int32_t>{255, 2, 255}));
    EXPECT_EQ(Aligns(1), (std::vector<int32_t>{255, 2, 255}));
    std::vector<char16_t> words;
    EXPECT_EQ(cursor_->GetParaAttrState(para_key::kAlignment, 0, 1, words), 1) << "no paragraph alignment";
    EXPECT_EQ(cursor_->SetParaAttrInRange(box, 156, CCharAttrValue{0, 2}), 0) << "nothing left to change";
    EXPECT_EQ(cursor_->SetParaAttrInRange(box, 156, CCharAttrValue{0, 9}), 0) << "no such alignment";
    EXPECT_EQ(Aligns(0), (std::vector<int32_t>{255, 2, 255}));
}

TEST_F(ParaAttrCellsTest, ARemovalLeavesTheTableRowsEntriesAlone) {
    const char16_t centred = 2;
    for (const int32_t line : {0, 2}) {
        ASSERT_GE(cursor_->SeekPara(line), 0);
        ASSERT_EQ(cursor_->SetParaAttrValue(para_key::kAlignment, 1, &centred, true), 1);
    }
    ASSERT_GE(cursor_->SeekPara(2), 0);
    // The range ends two characters into the plain paragraph, so it passes over both table rows
    // and still touches that paragraph.
    const CRangeUnit all = Box(0, cursor_->GetParaStart() + 2, CRangeUnit::kTypeCharacters);
    EXPECT_EQ(cursor_->CancelParaAttrInRange(all, 158), 1);
    std::vector<char16_t> words;
    EXPECT_EQ(cursor_->GetParaAttrState(para_key::kAlignment, 0, 0, words), 0) << "the table row keeps it";
    EXPECT_EQ(cursor_->GetParaAttrState(para_key::kAlignment, 2, 2, words), 1) << "the paragraph loses it";
}

}  // namespace
}  // namespace vlk::testing
