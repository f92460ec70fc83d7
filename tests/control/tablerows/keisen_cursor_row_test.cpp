#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/editing/style_para_cursor.h"
#include "control/layout/line_records.h"
#include "control/records/line_grid_item.h"
#include "control/tablerows/keisen_line_fitter.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_text_aligner.h"
#include "control/tablerows/style_para_cursor_ex.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/code48_item.h"
#include "control/textstore/text_accessor.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

class KeisenCursorRowTest : public testing::EditEngineFixture {
protected:
    std::u16string BodyUnits() {
        std::u16string units(static_cast<size_t>(Body()->GetCount()), u'\0');
        EXPECT_EQ(Body()->GetChars(0, Body()->GetCount(), units.data()), Body()->GetCount());
        return units;
    }
};

// Through the editing engine's cursor and the laid-out line: a plain line aligned to one column
// gets its cell item, its text closed by a 10 and the row-end code in place of its break.
TEST_F(KeisenCursorRowTest, AlignsALaidOutLineToOneColumn) {
    SetBodyText(u"ab\ncd");
    CStyleParaCursorEx cursor(State());
    CKeisenTextAligner* aligner = EnsureAligner(cursor);
    ASSERT_NE(aligner, nullptr);
    EXPECT_EQ(EnsureAligner(cursor), aligner) << "made once, owned by the cursor";
    ASSERT_EQ(aligner->BindRow(0, 0, false), 1);
    ASSERT_GT(aligner->GetHalfCount(), 0);
    std::vector<KeisenColumnRange> ranges{{0, static_cast<int16_t>(aligner->GetHalfCount()), 0, 0}};
    ASSERT_EQ(aligner->AlignToRanges(ranges), 1) << aligner->GetError();
    aligner->Finish();

    CTextStore& body = *Body();
    CCode48Item items(&body);
    ASSERT_TRUE(items.IsCode48At(0));
    EXPECT_EQ(items.GetValue1(0), 0);
    EXPECT_EQ(items.GetValue2(0), aligner->GetHalfCount());
    const int32_t text = items.GetLength(0);
    std::u16string rest(5, u'\0');
    ASSERT_EQ(body.GetChars(text, 5, rest.data()), 5);
    EXPECT_EQ(rest, std::u16string(u"ab\n\x0E") + u"c");
}

// A row opened by its attribute block (its settings and grid item) keeps the block whole: the
// cell item goes after it and nothing of it is deleted.
TEST_F(KeisenCursorRowTest, AlignmentKeepsTheRowsAttributeBlock) {
    SetBodyText(u"ab\ncd");
    CStyleParaCursorEx cursor(State());
    const char16_t grid[2] = {7, 9};
    int32_t block = 0;
    ASSERT_EQ(cursor.GetTextAccessor()->SetAttrValueWithAttrs(0, kLineGridItemKey, 2, grid, nullptr, block), 1);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    CKeisenTextAligner* aligner = EnsureAligner(cursor);
    ASSERT_NE(aligner, nullptr);
    ASSERT_EQ(aligner->BindRow(0, 0, false), 1);
    std::vector<KeisenColumnRange> ranges{{0, static_cast<int16_t>(aligner->GetHalfCount()), 0, 0}};
    ASSERT_EQ(aligner->AlignToRanges(ranges), 1) << aligner->GetError();

    CAttrBlock attributes(Body());
    ASSERT_EQ(attributes.Attach(0), 1);
    EXPECT_EQ(attributes.Length(), block);
    char16_t stored[2] = {};
    int32_t read = 0;
    ASSERT_EQ(attributes.GetValue(kLineGridItemKey, stored, 2, read), 1);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(stored[0], 7);
    EXPECT_EQ(stored[1], 9);
    CCode48Item items(Body());
    ASSERT_TRUE(items.IsCode48At(block));
    std::u16string rest(4, u'\0');
    ASSERT_EQ(Body()->GetChars(block + items.GetLength(block), 4, rest.data()), 4);
    EXPECT_EQ(rest, std::u16string(u"ab\n\x0E"));
}

// The grid's row rewritten through its aligner; a failing alignment hands its error to the grid.
TEST_F(KeisenCursorRowTest, GridWritesItsRowWithTheAligner) {
    SetBodyText(u"ab\ncd");
    CStyleParaCursorEx cursor(State());
    CKeisenTextAligner* aligner = EnsureAligner(cursor);
    ASSERT_NE(aligner, nullptr);
    CKeisenLineGrid grid(&EditRoot());
    ASSERT_EQ(grid.BindToDrawer(cursor, cursor.GetCurParaLayoutKey(), cursor.GetCurParaPage()), 1);
    ASSERT_EQ(grid.SetRowWhole(0, true, false), 1);
    std::vector<KeisenColumnRange> none;
    EXPECT_FALSE(grid.WriteRowWithAligner(*aligner, none));
    EXPECT_EQ(grid.GetError(), CKeisenTextAligner::kErrorRanges);
    std::vector<KeisenColumnRange> ranges{{0, 4, 0, 0}};
    EXPECT_TRUE(grid.WriteRowWithAligner(*aligner, ranges));
    EXPECT_EQ(grid.GetChangedBits(), 0);
    EXPECT_TRUE(CCode48Item(Body()).IsCode48At(0));
}

// A bound grid aligns its row with its own aligner: the row gets cell items for the ranges, and
// the plain alignment removes them again, keeping the text.
TEST_F(KeisenCursorRowTest, GridAlignsItsRowWithItsOwnAligner) {
    SetBodyText(u"ab\ncd");
    CStyleParaCursorEx cursor(State());
    CKeisenLineGrid grid(&EditRoot());
    EXPECT_EQ(grid.AlignRowPlain(), 0) << "no aligner before a binding";
    ASSERT_EQ(grid.BindToDrawer(cursor, cursor.GetCurParaLayoutKey(), cursor.GetCurParaPage()), 1);
    ASSERT_NE(grid.GetAligner(), nullptr);
    ASSERT_EQ(grid.SetRowWhole(0, true, false), 1);
    std::vector<KeisenColumnRange> ranges{{0, 4, 0, 0}};
    ASSERT_TRUE(grid.WriteRowWithAligner(*grid.GetAligner(), ranges)) << grid.GetError();
    CCode48Item items(Body());
    ASSERT_TRUE(items.IsCode48At(0));
    const int32_t marker = items.GetLength(0);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    // The laid-out line as the table layout gives it: one cell behind the marker.
    CALayoutLine* line = BodyArea()->GetLine(0);
    ASSERT_NE(line, nullptr);
    line->Cells = std::make_unique<CALineCellList>();
    auto cell = std::make_unique<CALineCell>();
    cell->MarkerLength = marker;
    cell->TextStart = marker;
    cell->TextEnd = marker + 3;
    cell->ShiftedLength = 3;
    cell->RightColumn = 4;
    line->Cells->Cells.push_back(std::move(cell));
    std::vector<KeisenColumnRange> none;
    EXPECT_EQ(grid.AlignRow(none), 0);
    EXPECT_NE(grid.GetError(), 0);
    EXPECT_EQ(grid.GetError(), grid.GetAligner()->GetError()) << "the aligner's error";

    ASSERT_EQ(grid.AlignRowPlain(), 1) << grid.GetError();
    EXPECT_FALSE(items.IsCode48At(0));
    std::u16string text(2, u'\0');
    ASSERT_EQ(Body()->GetChars(0, 2, text.data()), 2);
    EXPECT_EQ(text, u"ab");

    CKeisenLineGrid reader;
    ASSERT_EQ(reader.BindLike(grid), 1);
    EXPECT_NE(reader.GetAligner(), grid.GetAligner()) << "its own aligner";
}

// The fitter rewrites the item the grid stored; the grid loads it at the new width with the
// lines it had.
TEST_F(KeisenCursorRowTest, GridLoadsTheItemTheFitterRewrote) {
    SetBodyText(u"ab\ncd");
    CStyleParaCursorEx cursor(State());
    CTextAccessor* accessor = cursor.GetTextAccessor();
    const std::vector<char16_t> empty = EncodeLineGridItem(std::vector<LineGridEntry>(1));
    int32_t delta = 0;
    ASSERT_EQ(accessor->SetAttrValue(0, kLineGridItemKey, static_cast<int32_t>(empty.size()), empty.data(), delta), 1);
    CCode48Item items(Body());
    ASSERT_EQ(items.Insert(delta, 0, 4, 0, 0, 0, nullptr, nullptr), 12);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);

    CKeisenLineGrid grid(&EditRoot());
    ASSERT_EQ(grid.BindToDrawer(cursor, cursor.GetCurParaLayoutKey(), cursor.GetCurParaPage()), 1);
    ASSERT_EQ(grid.SetRowWhole(0, true, false), 1);
    ASSERT_GE(grid.GetCount(), 2);
    grid.SetVerticalAt({1, 1, 3, 4, 0x123456, 2, 0x20});
    grid.SetCornerMarks(1, 1, 1, nullptr);
    ASSERT_GT(grid.Store(), 0);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    CALayoutLine* line = BodyArea()->GetLine(0);
    ASSERT_NE(line, nullptr);
    line->Cells = std::make_unique<CALineCellList>();

    CKeisenLineFitter fitter;
    ASSERT_EQ(fitter.SetLayout(BodyArea()) & fitter.SetTextAccess(accessor), 1);
    ASSERT_EQ(fitter.SetTargetWidth(grid.GetCount() / 2 + 2), 1);
    ASSERT_EQ(fitter.Load(0), 1);
    ASSERT_EQ(fitter.Fit(), 1);

    const int32_t wider = CKeisenLineGrid::ItemCountAt(*Body(), 0);
    ASSERT_EQ(wider, 2 * (grid.GetCount() / 2 + 2));
    CKeisenLineGrid again;
    ASSERT_EQ(again.Resize(wider), 1);
    ASSERT_EQ(again.LoadFromStore(*Body(), 0), 1);
    for (int32_t i = 0; i < grid.GetCount(); ++i) {
        EXPECT_EQ(again.GetFlags(i), grid.GetFlags(i)) << i;
        EXPECT_EQ(*again.GetRecord(i), *grid.GetRecord(i)) << i;
    }
    EXPECT_EQ(again.GetFlags(wider - 1), 0);
}

// The fitter loads a line only with its pieces and the line's grid item, and leaves a line alone
// that is not a table line.
TEST_F(KeisenCursorRowTest, FitterLeavesPlainLinesAlone) {
    SetBodyText(u"ab\ncd");
    CStyleParaCursorEx cursor(State());
    CKeisenLineFitter fitter;
    EXPECT_EQ(fitter.Load(0), 0);
    EXPECT_EQ(fitter.SetLayout(BodyArea()), 1);
    EXPECT_EQ(fitter.SetTextAccess(cursor.GetTextAccessor()), 1);
    EXPECT_EQ(fitter.Load(0), 0) << "no target width yet";
    EXPECT_EQ(fitter.SetTargetWidth(3), 1);
    EXPECT_EQ(fitter.Load(0), 0) << "no grid item";
    const std::vector<char16_t> grid = EncodeLineGridItem(std::vector<LineGridEntry>(2));
    int32_t delta = 0;
    ASSERT_EQ(cursor.GetTextAccessor()->SetAttrValue(0, kLineGridItemKey, static_cast<int32_t>(grid.size()), grid.data(), delta), 1);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    ASSERT_EQ(fitter.Load(0), 1);
    EXPECT_FALSE(fitter.IsTableLine());
    const int32_t before = Body()->GetCount();
    EXPECT_EQ(fitter.Fit(), 1);
    EXPECT_EQ(Body()->GetCount(), before);
    EXPECT_EQ(fitter.Load(100000), 0);
}

// Narrowing a table line whose only cell begins beyond the target turns it into the empty cell
// (0, 0); widening one whose last cell ends short of the line appends a filler cell.
TEST_F(KeisenCursorRowTest, FitterNarrowsAndWidensTableLines) {
    SetBodyText(u"ab\ncd");
    CStyleParaCursorEx cursor(State());
    CTextAccessor* accessor = cursor.GetTextAccessor();
    const std::vector<char16_t> grid = EncodeLineGridItem(std::vector<LineGridEntry>(2));
    int32_t delta = 0;
    ASSERT_EQ(accessor->SetAttrValue(0, kLineGridItemKey, static_cast<int32_t>(grid.size()), grid.data(), delta), 1);
    CCode48Item items(Body());
    ASSERT_EQ(items.Insert(delta, 8, 10, 255, 0, 0, nullptr, nullptr), 12);
    const int32_t cell = delta;
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    CALayoutLine* line = BodyArea()->GetLine(0);
    ASSERT_NE(line, nullptr);
    line->Cells = std::make_unique<CALineCellList>();

    CKeisenLineFitter fitter;
    ASSERT_EQ(fitter.SetLayout(BodyArea()) & fitter.SetTextAccess(accessor) & fitter.SetTargetWidth(2), 1);
    ASSERT_EQ(fitter.Load(0), 1);
    ASSERT_TRUE(fitter.IsTableLine());
    ASSERT_GT(fitter.GetCurrentWidth(), 2);
    EXPECT_EQ(fitter.Fit(), 1);
    ASSERT_TRUE(items.IsCode48At(cell));
    EXPECT_EQ(items.GetValue1(cell), 0);
    EXPECT_EQ(items.GetValue2(cell), 0);

    const int32_t target = fitter.GetCurrentWidth() + 2;
    ASSERT_EQ(fitter.SetTargetWidth(target), 1);
    ASSERT_EQ(fitter.Load(0), 1);
    const int32_t before = Body()->GetCount();
    EXPECT_EQ(fitter.Fit(), 1);
    EXPECT_GT(Body()->GetCount(), before);
    int32_t filler = -1;
    for (int32_t p = cell + 1; p < Body()->GetCount() && filler < 0; ++p) {
        if (items.IsCode48At(p)) filler = p;
    }
    ASSERT_GE(filler, 0);
    EXPECT_EQ(items.GetValue2(filler), 2 * target);
    EXPECT_EQ(items.GetValue3(filler), 255);
}

// Units of the grid item that look like cell items are not cells: a table line whose only
// cell items lie inside its grid item's value has no cell to trim, and its text stays whole.
TEST_F(KeisenCursorRowTest, FitterTakesNoCellFromTheGridItem) {
    SetBodyText(u"ab\ncd");
    // Two whole entries of the item (21 units each), the first 24 units forged as cell items.
    const char16_t forged[42] = {0x1C, 48, 12, 0, 0, 4, 255, 0, 12, 0, 48, 0x1F,
                                 0x1C, 48, 12, 0, 20, 24, 255, 0, 12, 0, 48, 0x1F};
    CAttrBlock block(Body());
    int32_t length = 0;
    int32_t delta = 0;
    ASSERT_EQ(block.Create(0, length), 1);
    ASSERT_NE(block.SetValue(kLineGridItemKey, 42, forged, delta), 0);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    CALayoutLine* line = BodyArea()->GetLine(0);
    ASSERT_NE(line, nullptr);
    line->Cells = std::make_unique<CALineCellList>();
    const std::u16string before = BodyUnits();

    CStyleParaCursorEx cursor(State());
    CKeisenLineFitter fitter;
    ASSERT_EQ(fitter.SetLayout(BodyArea()) & fitter.SetTextAccess(cursor.GetTextAccessor()) & fitter.SetTargetWidth(2), 1);
    ASSERT_EQ(fitter.Load(0), 1);
    EXPECT_EQ(fitter.Fit(), 0);
    EXPECT_EQ(BodyUnits(), before);
}

}  // namespace
}  // namespace vlk
