#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <span>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/layout/line_services.h"
#include "control/records/v5_text_load_pass.h"
#include "control/records/v5_text_save_pass.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/records/v5_text_fixture.h"

namespace vlk {
namespace {

// The grid bound to the rows of the body "one\ntwo\nthree\n" through a drawer's cursor.
class KeisenLineGridRowsTest : public testing::EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"one\ntwo\nthree\n");
        cursor = std::make_unique<CParaCursor>(State());
        ASSERT_EQ(grid.BindToDrawer(*cursor, cursor->GetParaLayoutKey(0), 0), 1);
        ASSERT_EQ(grid.SetRowWhole(1, true, false), 1);
    }

    int32_t Advance(int32_t row) { return BodyArea()->Lines().GetLineAdvanceAt(row); }

    std::unique_ptr<CParaCursor> cursor;
    CKeisenLineGrid grid;
};

TEST_F(KeisenLineGridRowsTest, RowsAndHalfRowsBindTheGridToTheirText) {
    EXPECT_EQ(grid.GetCount(), 2 * Advance(1));
    EXPECT_GT(grid.GetCount(), 0);
    EXPECT_EQ(grid.GetFirstChar(), cursor->GetTable().GetParaStart(1));
    EXPECT_EQ(grid.GetHalfRow(), 2);
    EXPECT_EQ(grid.GetSides(), 3);
    EXPECT_FALSE(grid.IsPastEnd());

    struct Case {
        int32_t halfRow;
        int32_t row;
        uint16_t sides;
    };
    for (const Case& c : {Case{7, 3, 2}, Case{6, 3, 1}, Case{-5, 0, 1}}) {
        ASSERT_EQ(grid.SetHalfRow(c.halfRow, true, false), 1);
        EXPECT_EQ(grid.GetRow(), c.row) << c.halfRow;
        EXPECT_EQ(grid.GetSides(), c.sides) << c.halfRow;
    }
    // A row past the text stands after the last row's text.
    const int32_t last = cursor->GetTable().GetLastParaIndex();
    ASSERT_EQ(grid.SetRowWhole(last + 5, true, false), 1);
    EXPECT_TRUE(grid.IsPastEnd());
    EXPECT_EQ(grid.GetHalfRow(), 2 * (last + 5));
    EXPECT_EQ(grid.GetFirstChar(), cursor->GetTable().GetParaStart(last) + cursor->GetTable().GetParaLength(last));
}

TEST_F(KeisenLineGridRowsTest, AGridBindsAtTheCaretWithItsOwnCursor) {
    CKeisenLineGrid atCaret(&EditRoot());
    ASSERT_EQ(atCaret.BindAtCaret(nullptr, 0), 1);
    EXPECT_EQ(atCaret.GetLayoutKey(), cursor->GetParaLayoutKey(0));
    ASSERT_NE(atCaret.GetCursor(), nullptr);
    ASSERT_EQ(atCaret.SetRowWhole(2, true, false), 1);
    EXPECT_EQ(atCaret.GetFirstChar(), cursor->GetTable().GetParaStart(2));

    // A key of no box cannot be reached; a grid without an edit root object binds nothing.
    const CALayoutKey none{};
    EXPECT_EQ(atCaret.BindAtCaret(&none, 0), 0);
    EXPECT_EQ(atCaret.GetCursor(), nullptr);
    EXPECT_EQ(atCaret.GetError(), CKeisenLineGrid::kErrorRow);
    CKeisenLineGrid plain;
    EXPECT_EQ(plain.BindAtCaret(nullptr, 0), 0);
    EXPECT_EQ(plain.BindLike(plain), 0);
}

TEST_F(KeisenLineGridRowsTest, TheCurrentRowKeepsItsLinesAndAnotherRowResizes) {
    grid.SetVerticalAt({4, 4, 3, 3, 0xFF00, 1, 0x10});
    // The current row is not sought again and keeps its lines.
    ASSERT_EQ(cursor->SeekPara(0), 0);
    ASSERT_EQ(grid.SetRow(1, true, false), 1);
    EXPECT_EQ(cursor->GetCurrentPara(), 0);
    EXPECT_TRUE(grid.HasVertical(4, 1));

    // Without reset another row keeps the lines; with reset they go.
    ASSERT_EQ(grid.SetRowWhole(0, false, true), 1);
    EXPECT_EQ(grid.GetCount(), 2 * Advance(0));
    EXPECT_TRUE(grid.HasVertical(4, 2));
    ASSERT_EQ(grid.SetRowWhole(2, true, false), 1);
    EXPECT_FALSE(grid.HasAnyLine());
}

TEST_F(KeisenLineGridRowsTest, ARowThatCannotBeReachedOrBackedLeavesTheGridAsItWas) {
    grid.SetVerticalAt({2, 2, 1, 3, 0xFF00, 1, 0x10});
    CKeisenLineGrid unbound;
    EXPECT_EQ(unbound.SetRowWhole(2, true, false), 0);
    EXPECT_EQ(unbound.GetError(), CKeisenLineGrid::kErrorRow);
    EXPECT_EQ(grid.GetRow(), 1);
    EXPECT_TRUE(grid.HasVertical(2, 1));

    // Counts past the widest row are refused, the lines kept.
    const int32_t count = grid.GetCount();
    EXPECT_EQ(grid.Resize(std::numeric_limits<int16_t>::max() + 1), 0);
    EXPECT_EQ(grid.GetError(), CKeisenLineGrid::kErrorMemory);
    EXPECT_EQ(grid.GetCount(), count);
    EXPECT_TRUE(grid.HasVertical(2, 1));
    EXPECT_EQ(unbound.Resize(-1), 0);
}

TEST_F(KeisenLineGridRowsTest, SegmentsCrossingTheHalfRowAreMergedAndCleared) {
    const std::vector<KeisenGridSegment> vertical{{8, 3, 8, 9, 5, 0x1234, 7, 0x20}};
    const std::vector<KeisenGridSegment> horizontal{{1, 4, 6, 4, 6, 0x42, 1, 0x10}, {0, 5, 11, 5, 1, 0, 0, 0x10}};
    // A vertical segment over half rows 3 to 9 is set from half row 4 on; a horizontal one only
    // on its own half row, up to its last x - 1.
    for (int32_t halfRow = 3; halfRow <= 9; ++halfRow) {
        CKeisenLineGrid g;
        ASSERT_EQ(g.BindLike(grid), 1);
        ASSERT_EQ(g.SetHalfRow(halfRow, true, false), 1);
        ASSERT_GE(g.GetCount(), 12);
        g.MergeSegments(vertical, horizontal);
        EXPECT_EQ(g.HasVertical(8, 3), halfRow > 3) << halfRow;
        EXPECT_EQ(g.HasVertical(8, 2), halfRow > 3 && (halfRow & 1) != 0) << "the side of the half row";
        EXPECT_EQ(g.HasHorizontal(1, 3) && g.HasHorizontal(5, 3) && !g.HasHorizontal(6, 3), halfRow == 4) << halfRow;
        if (halfRow == 4) {
            EXPECT_EQ(g.GetRecord(8)->Style[0], 5);
            EXPECT_EQ(g.GetRecord(8)->Color[0], 0x1234u);
            EXPECT_EQ(g.GetLineKind(8, 0), 2);
            g.ClearSegments(vertical, horizontal);
            EXPECT_FALSE(g.HasAnyLine());
        }
    }
}

TEST_F(KeisenLineGridRowsTest, TheRowsGridItemKeepsItsLines) {
    grid.SetVerticalAt({3, 3, 3, 4, 0x123456, 2, 0x20});
    static_cast<void>(grid.SetHorizontalRange({0, 5, 2, -1, 0xFEDCBA98, 9, 0x10}));
    grid.SetCornerMarks(3, 2, 4, nullptr);
    const int32_t start = grid.GetFirstChar();
    EXPECT_GT(grid.Store(), 0);

    CKeisenLineGrid again;
    ASSERT_EQ(again.BindLike(grid), 1);
    ASSERT_EQ(again.SetRowWhole(1, true, false), 1);
    EXPECT_EQ(again.GetFirstChar(), start);
    ASSERT_EQ(again.Load(), 1);
    EXPECT_TRUE(again.IsLoaded());
    EXPECT_TRUE(std::equal(grid.Flags().begin(), grid.Flags().end(), again.Flags().begin(), again.Flags().end()));
    EXPECT_TRUE(std::equal(grid.Records().begin(), grid.Records().end(), again.Records().begin(), again.Records().end()));

    // An item of another count than the row's is refused and leaves the lines as they were.
    CKeisenLineGrid other;
    ASSERT_EQ(other.BindLike(grid), 1);
    ASSERT_EQ(other.SetRowWhole(1, true, false), 1);
    ASSERT_EQ(other.Resize(other.GetCount() - 1), 1);
    other.SetVerticalAt({0, 0, 1, 1, 1, 1, 0x10});
    EXPECT_EQ(other.Load(), 0);
    EXPECT_FALSE(other.IsLoaded());
    EXPECT_TRUE(other.HasVertical(0, 1));
    // Row 0 has no item.
    ASSERT_EQ(other.SetRowWhole(0, true, false), 1);
    EXPECT_EQ(other.Load(), 0);

    ASSERT_EQ(grid.RemoveItem(), 1);
    EXPECT_EQ(again.Load(), 0);
}

TEST(KeisenLineGridUnitsTest, ValuesOfAnotherLengthAreRefused) {
    CKeisenLineGrid grid;
    EXPECT_EQ(grid.LoadFromUnits({}), 0) << "a grid without a row";
    ASSERT_EQ(grid.Resize(2), 1);
    grid.SetVerticalAt({1, 1, 3, -2, 0x80000001u, 0xFF, 0x20});
    std::vector<char16_t> units = grid.StoreToUnits();
    ASSERT_EQ(units.size(), 42u);
    CKeisenLineGrid again;
    ASSERT_EQ(again.Resize(2), 1);
    EXPECT_EQ(again.LoadFromUnits(std::span(units).first(41)), 0);
    units.push_back(0);
    EXPECT_EQ(again.LoadFromUnits(units), 0);
    units.pop_back();
    ASSERT_EQ(again.LoadFromUnits(units), 1);
    EXPECT_EQ(*again.GetRecord(1), *grid.GetRecord(1));
    EXPECT_EQ(again.GetFlags(1), grid.GetFlags(1));
}

// A line record in the item's units: the styles and colours little-endian, the byte fields in
// order, each pair of bytes one little-endian unit.
TEST(KeisenLineGridUnitsTest, RecordsHaveTheirKnownUnits) {
    const std::vector<char16_t> units{
        0x0015,                                  // the flag word
        0xFFFE, 0x0102, 0x0000, 0x7FFF,          // styles -2, 0x0102, 0, 0x7FFF
        0x1211, 0x1413, 0x2221, 0x2423,          // back and corner bytes
        0x3231, 0x3433, 0x3635, 0x3837,          // the kept bytes
        0x0001, 0x8000, 0xCDEF, 0x00AB, 0x0000, 0x0000, 0xFFFF, 0xFFFF};  // the colours
    KeisenLineRecord expected;
    const int16_t styles[] = {-2, 0x0102, 0, 0x7FFF};
    const uint32_t colors[] = {0x80000001u, 0x00ABCDEFu, 0, 0xFFFFFFFFu};
    std::copy(std::begin(styles), std::end(styles), expected.Style);
    std::copy(std::begin(colors), std::end(colors), expected.Color);
    for (uint8_t k = 0; k < 4; ++k) {
        expected.Back[k] = static_cast<uint8_t>(0x11 + k);
        expected.Corner[k] = static_cast<uint8_t>(0x21 + k);
    }
    for (uint8_t k = 0; k < 8; ++k) expected.Kept[k] = static_cast<uint8_t>(0x31 + k);

    CKeisenLineGrid grid;
    ASSERT_EQ(grid.Resize(1), 1);
    ASSERT_EQ(grid.LoadFromUnits(units), 1);
    EXPECT_EQ(grid.GetFlags(0), 0x15);
    EXPECT_EQ(*grid.GetRecord(0), expected);
    EXPECT_EQ(grid.StoreToUnits(), units);
}

// A version-5 row (key 144: per position a flag word with its record) goes through the load
// pass into the grid item: the grid loads the lines its flags say with the records' styles and
// colours, and the save pass gives back the same key-144 units.
TEST(KeisenLineGridUnitsTest, VersionFiveRowLoadsIntoTheGridAndSavesBack) {
    // Position 0: upper vertical and top line of kind 1 with corner mark 1; position 1: top line
    // only; position 2: no line, corner mark 2.
    const std::u16string units = v5_test::AttrBlock({144, 3, 0x0115, 0x0014, 0x0200}) + u"r";
    CTextStore loaded(nullptr, 0, false);
    v5_test::Fill(loaded, units);
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.StyleFormatId = 3;
    record.CharColor = 0x123456;
    record.Font = 7;
    record.DecoColor = 0x654321;
    v5_test::SetRecord(loaded, 6, record);
    ASSERT_EQ(CV5TextLoadPass(nullptr).Run(&loaded), 1);

    CKeisenLineGrid grid;
    ASSERT_EQ(CKeisenLineGrid::ItemCountAt(loaded, 0), 3);
    ASSERT_EQ(grid.Resize(3), 1);
    ASSERT_EQ(grid.LoadFromStore(loaded, 0), 1);
    EXPECT_EQ(grid.GetFlags(0), 0x0115);
    EXPECT_TRUE(grid.HasVertical(0, 1));
    EXPECT_FALSE(grid.HasVertical(0, 2));
    EXPECT_TRUE(grid.HasHorizontal(0, 1) && grid.HasHorizontal(1, 1));
    EXPECT_FALSE(grid.HasVertical(2, 3) || grid.HasHorizontal(2, 3));
    EXPECT_EQ(grid.GetRecord(0)->Style[0], 3);
    EXPECT_EQ(grid.GetRecord(0)->Color[0], 0x123456u);
    EXPECT_EQ(grid.GetRecord(0)->Style[2], 7);
    EXPECT_EQ(grid.GetRecord(0)->Color[1], 0x654321u);
    EXPECT_EQ(grid.GetRecord(0)->Corner[0], 3);
    EXPECT_EQ(grid.GetRecord(2)->Corner[1], 3);
    EXPECT_EQ(grid.GetCornerSummary(2), 0x200);

    CTextStore saved(nullptr, 0x8001, false);
    ASSERT_EQ(CV5TextSavePass(nullptr, CV5TextSavePass::kModeTexts).Run(&loaded, &saved, 0, 0x8001), 1);
    EXPECT_EQ(v5_test::Contents(saved), units);
}

// A grid of 12 half positions.
class KeisenLineGridTest : public ::testing::Test {
protected:
    KeisenLineGridTest() { EXPECT_EQ(grid.Resize(12), 1); }

    void Vertical(int32_t x, uint16_t sides, uint16_t code = 0x10) { grid.SetVerticalAt({x, x, sides, 3, 0xFF00, 1, code}); }
    void Top(int32_t from, int32_t to, uint16_t code = 0x10) { static_cast<void>(grid.SetHorizontalRange({from, to, 1, 2, 0xFF, 0, code})); }

    CKeisenLineGrid grid;
};

TEST_F(KeisenLineGridTest, LineKindsFollowTheKindBitsAndTheEndMarks) {
    Vertical(3, 1, 0x20);
    EXPECT_EQ(grid.GetLineKind(3, 0), 2);
    grid.SetFlags(3, keisen_flag::kEndLeft);
    EXPECT_EQ(grid.GetLineKind(3, -1), 0);
    EXPECT_EQ(grid.GetLineKind(3, 1), 2);
    // A bottom line alone has no kind; positions outside the grid are clamped.
    static_cast<void>(grid.SetHorizontalRange({11, 11, 2, 0, 0, 0, 0x10}));
    EXPECT_EQ(grid.GetLineKind(40, 0), 0);
    Vertical(0, 2);
    EXPECT_EQ(grid.GetLineKind(-3, 0), 1);
}

TEST_F(KeisenLineGridTest, ANewLineClearsTheCornerMarksItMeets) {
    // Corner marks stand on positions 0-2; a top line at 1 clears marks 1 and 2 at 1, mark 2
    // at 0 and mark 1 at 2.
    for (int32_t i = 0; i <= 2; ++i) grid.SetFlags(i, keisen_flag::kCorner1 | keisen_flag::kCorner2 | keisen_flag::kCorner3);
    Top(1, 1);
    EXPECT_EQ(grid.GetFlags(1) & 0x300, 0);
    EXPECT_EQ(grid.GetFlags(0) & 0x300, keisen_flag::kCorner1);
    EXPECT_EQ(grid.GetFlags(2) & 0x300, keisen_flag::kCorner2);
    EXPECT_EQ(grid.GetFlags(1) & keisen_flag::kCorner3, keisen_flag::kCorner3);
    EXPECT_EQ(grid.GetRecord(1)->Style[2], 2);
    EXPECT_EQ(grid.GetRecord(1)->Color[2], 0xFFu);

    // At the first position nothing before it is touched.
    grid.SetFlags(0, 0x14);
    EXPECT_EQ(grid.GetFlags(0) & 0x3F, 0x14);
    EXPECT_EQ(grid.GetRecord(-1), nullptr);
}

TEST_F(KeisenLineGridTest, RuledLinePositionsAreTheVerticalLinesOfTheRow) {
    Vertical(0, 3);
    Vertical(5, 1);
    Vertical(11, 2);
    EXPECT_EQ(grid.NextVerticalLine(0, 3), 5);
    EXPECT_EQ(grid.NextVerticalLine(5, 1), -1);
    EXPECT_EQ(grid.NextVerticalLine(5, 2), 11);
    EXPECT_EQ(grid.NextVerticalLine(-100, 3), 0);
    EXPECT_EQ(grid.PrevVerticalLine(11, 3), 5);
    EXPECT_EQ(grid.PrevVerticalLine(5, 2), 0);
    EXPECT_EQ(grid.PrevVerticalLine(1000, 2), 11);
    EXPECT_EQ(grid.PrevVerticalLine(0, 3), -1);
}

TEST_F(KeisenLineGridTest, ColumnRangesLieBetweenTheRuledLines) {
    EXPECT_EQ(grid.BuildColumnRanges(0, 12).size(), 1u);
    EXPECT_EQ(grid.BuildColumnRanges(0, 12)[0].End, 12);

    // Vertical lines of kind 1 at 0, 5 and 11: the cells 1..4 and 6..10.
    Vertical(0, 3);
    Vertical(5, 3);
    Vertical(11, 3);
    const std::vector<KeisenColumnRange> ranges = grid.BuildColumnRanges(0, 12);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].Start, 1);
    EXPECT_EQ(ranges[0].End, 4);
    EXPECT_EQ(ranges[1].Start, 6);
    EXPECT_EQ(ranges[1].End, 10);

    // A top line parts no columns: the text under it keeps its range.
    Top(0, 11);
    const std::vector<KeisenColumnRange> underTop = grid.BuildColumnRanges(0, 12);
    ASSERT_EQ(underTop.size(), 2u);
    EXPECT_EQ(underTop[0].Start, 1);
    EXPECT_EQ(underTop[1].End, 10);
    grid.ClearArrays();
    Top(0, 11);
    const std::vector<KeisenColumnRange> whole = grid.BuildColumnRanges(0, 12);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].Start, 0);
    EXPECT_EQ(whole[0].End, 12);
}

}  // namespace
}  // namespace vlk
