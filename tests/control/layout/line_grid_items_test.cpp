// Grid items and the filler items of a table row: a grid load in place of a line's text, the
// grid after a line's text and on a virtual line below the text, and the items that show a
// table row (column spaces, cell end items, the break mark) in a display load.

#include <gtest/gtest.h>

#include "control/layout/line_record_queries.h"
#include "tests/control/layout/line_services_fixture.h"
#include "tests/control/layout/table_rows_fixture.h"

namespace vlk::testing {
namespace {

constexpr int32_t kEditingMode = 2;
constexpr int32_t kDisplayMode = 1;
constexpr int32_t kHalfCellFlags = CALineTable::kLoadGrid | CALineTable::kLoadGridAfter;

// The loaded items of the table's buffer.
std::vector<CALineItem> LoadedItems(CALineTable& table) {
    std::vector<CALineItem> items;
    for (int32_t i = 0; i < table.ItemArray->ItemCount; ++i) items.push_back(*table.ItemArray->GetItem(i));
    return items;
}

// A cursor whose bands hold the given stretches.
class StretchCursor : public OneBoxCursor {
public:
    int32_t GetLineStretches(int32_t /*top*/, int32_t /*bottom*/, const CALayoutLine* /*line*/,
                             CAFreeStretchList& out) override {
        out.Clear();
        for (const CAFreeStretch& s : stretches) out.InsertStretch(out.Count(), s.Left, s.Right, s.Owner);
        return answer;
    }
    std::vector<CAFreeStretch> stretches;
    int32_t answer = 1;
};

class GridItemsTest : public LineServicesTest {
protected:
    void SetUp() override {
        LineServicesTest::SetUp();
        table.BindLoadServices(&services);
    }
};

TEST_F(GridItemsTest, AGridLoadHasTwoHalfCellsPerCharacterOnTheSpreadGrid) {
    area.lineAdvance = 10;
    area.pitch = 100;
    area.spreadBase = 1000;
    area.spreadExtra = 100;
    ASSERT_EQ(table.LoadLine(1, kEditingMode, kHalfCellFlags), 1);
    const std::vector<CALineItem> items = LoadedItems(table);
    ASSERT_EQ(items.size(), 20u);
    const CALayoutLine& line = *table.GetLine(1);
    for (int32_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const CALineItem& item = items[static_cast<size_t>(i)];
        const int32_t f = (i / 2) * 100 + (i % 2) * 50;
        EXPECT_EQ(item.X, f + f * 100 / 1000);
        EXPECT_EQ(item.Width, 50);
        EXPECT_EQ(item.Code, layout_code::kSpace);
        EXPECT_EQ(item.Pos, -1);
        EXPECT_EQ(item.Height, area.stdHeight);
        EXPECT_EQ(item.Top, line.Y + line.SpaceBefore);
        EXPECT_EQ(item.Flags, 0u);
    }
    EXPECT_EQ(table.ItemArray->TextItemCount, 0);
    EXPECT_EQ(table.ContextBorrowed, 0);
    // The same line loaded for its text keeps its characters.
    ASSERT_EQ(table.LoadLine(1, kEditingMode, 0), 1);
    EXPECT_EQ(table.ItemArray->GetItem(0)->Pos, starts[1]);

    // Bad settings: no characters give no half cells; a huge count ends with the buffer.
    struct Case {
        int32_t advance;
        int32_t expected;
    };
    const Case cases[] = {{0, 0}, {-5, 0}, {kMax, CALineItemArray::kMaxCapacity - 1}};
    for (const Case& c : cases) {
        area.lineAdvance = c.advance;
        ASSERT_EQ(table.LoadLine(1, kEditingMode, 0), 1);  // not the grid load kept
        ASSERT_EQ(table.LoadLine(1, kEditingMode, kHalfCellFlags), 1);
        EXPECT_EQ(table.ItemArray->ItemCount, c.expected) << c.advance;
    }
}

TEST_F(GridItemsTest, TheGridAfterTheTextFillsTheSegmentByWholePitches) {
    // Line 2 holds five characters and the paragraph break.
    ASSERT_EQ(table.LoadLine(2, kEditingMode, 0), 1);
    const int32_t textItems = table.ItemArray->ItemCount;
    const CALineItem last = *table.ItemArray->GetItem(textItems - 1);
    const int32_t textEnd = last.X + last.Width + last.SpaceAfter + last.Extra;
    const CALayoutLine& line = *table.GetLine(2);
    const CALineSegment& segment = line.Segments.front();

    ASSERT_EQ(table.LoadLine(2, kEditingMode, CALineTable::kLoadGridAfter), 1);
    const std::vector<CALineItem> items = LoadedItems(table);
    EXPECT_EQ(table.ItemArray->TextItemCount, textItems);
    std::vector<int32_t> xs;
    for (size_t i = static_cast<size_t>(textItems); i < items.size(); ++i) {
        EXPECT_EQ(items[i].Pos, -1);
        EXPECT_EQ(items[i].Width, area.pitch);
        EXPECT_EQ(items[i].RunSum, table.GetLine(3)->Depth - line.Depth);
        xs.push_back(items[i].X);
    }
    std::vector<int32_t> expected;
    for (int32_t x = textEnd; x + area.pitch < segment.Right; x += area.pitch) expected.push_back(x);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(xs, expected);
}

TEST_F(GridItemsTest, AVirtualLineIsLoadedOnlyWithTheGridAfterTheText) {
    const int32_t endMark = table.LineCount() - 1;
    cursor.metrics[endMark + 2] = CALineRect{endMark + 2, 100, 900, 1100, 1000, 0, 0};
    EXPECT_EQ(table.LoadLine(endMark + 2, kEditingMode, 0), 0);
    ASSERT_EQ(table.LoadLine(endMark + 2, kEditingMode, CALineTable::kLoadGridAfter), 1);
    // The box's whole width, 1000, holds nine whole pitches before its end.
    const std::vector<CALineItem> items = LoadedItems(table);
    ASSERT_EQ(items.size(), 9u);
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(items[static_cast<size_t>(i)].X, i * 100);
        EXPECT_EQ(items[static_cast<size_t>(i)].Top, 900);
        EXPECT_EQ(items[static_cast<size_t>(i)].Pos, -1);
    }
}

TEST_F(GridItemsTest, AVirtualLineFillsItsFreeStretchesAndRecordsTheOccupiedOnes) {
    StretchCursor stretchCursor;
    stretchCursor.context = &area;
    CALineServices around{table, &stretchCursor};
    const int32_t line = table.LineCount() + 1;
    stretchCursor.metrics[line] = CALineRect{line, 100, 900, 1100, 1000, 0, 0};
    struct Case {
        const char* name;
        std::vector<CAFreeStretch> stretches;
        std::vector<std::pair<int32_t, int32_t>> fillers;  // {x, width}
        size_t obstacles;
    };
    const Case cases[] = {
        {"fillers in each free stretch", {{0, 350, -1}, {350, 600, 7}, {600, 750, -1}}, {{0, 100}, {100, 100}, {200, 100}, {600, 100}}, 1},
        {"no whole pitch: the last free stretch", {{0, 50, -1}, {50, 900, 3}, {900, 960, -1}}, {{900, 60}}, 1},
        {"nothing free: the first stretch", {{0, 400, 3}, {400, 800, 4}}, {{0, 400}}, 2},
        {"an empty stretch is passed", {{300, 300, -1}}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stretchCursor.stretches = c.stretches;
        CALineItemArray items(nullptr, 2);
        ASSERT_EQ(items.Allocate(), 1);
        items.ItemCount = 0;
        EXPECT_EQ(around.FillVirtualLine(line, items), static_cast<int32_t>(c.fillers.size()));
        std::vector<std::pair<int32_t, int32_t>> fillers;
        for (int32_t i = 0; i < items.ItemCount; ++i) fillers.emplace_back(items.GetItem(i)->X, items.GetItem(i)->Width);
        EXPECT_EQ(fillers, c.fillers);
        EXPECT_EQ(items.Obstacles.size(), c.obstacles);
    }
    // A band without a free stretch makes nothing.
    stretchCursor.answer = 0;
    CALineItemArray items(nullptr, 2);
    ASSERT_EQ(items.Allocate(), 1);
    items.ItemCount = 0;
    EXPECT_EQ(around.FillVirtualLine(line, items), 0);
}

class RowFillersTest : public TableRowsTest {
protected:
    void LayOutRow(const std::u16string& text) {
        SetTable(text);
        rowRules.allowEdits = false;
        LayOutAll();
        cursor.context = &area;
        table.BindLoadServices(&services);
    }
    // The filler items of a display load of line 0 with the given flag.
    std::vector<CALineItem> ItemsFlagged(uint32_t flag) {
        std::vector<CALineItem> found;
        for (const CALineItem& item : LoadedItems(table))
            if (item.Flags & flag) found.push_back(item);
        return found;
    }

    FixedAreaContext area;
    OneBoxCursor cursor;
    CALineServices services{table, &cursor};
};

TEST_F(RowFillersTest, CellColumnsOfARowAreFlaggedInItsGridItems) {
    LayOutRow(Row(u"あ", u"い") + u"次");
    area.lineAdvance = 6;
    ASSERT_EQ(table.LoadLine(0, kEditingMode, kHalfCellFlags), 1);
    const std::vector<CALineItem> items = LoadedItems(table);
    ASSERT_EQ(items.size(), 12u);
    // The row's rule data gives columns 0 and 4 a vertical rule; columns beyond it none.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].Flags, i == 0 || i == 4 ? item_flag::kCellColumn : 0u) << i;
    EXPECT_TRUE(table.ColumnFlags.empty());  // the row data is freed again
    // A line without cells has no cell columns.
    ASSERT_EQ(table.LoadLine(1, kEditingMode, kHalfCellFlags), 1);
    for (const CALineItem& item : LoadedItems(table)) EXPECT_EQ(item.Flags, 0u);
}

TEST_F(RowFillersTest, ADisplayLoadShowsEachCellsEndAndTheRowsColumns) {
    // Cell 0 holds one character, cell 1 nothing; the row ends at break code 11.
    LayOutRow(Row(u"あ", u"", true, 11) + u"次");
    area.lineAdvance = 6;
    area.pitchWord = 100;
    ASSERT_EQ(table.LoadLine(0, kEditingMode, 0), 1);
    const size_t editingCount = LoadedItems(table).size();
    ASSERT_EQ(table.LoadLine(0, kDisplayMode, 0), 1);
    const CALayoutLine& line = *table.GetLine(0);

    const std::vector<CALineItem> ends = ItemsFlagged(item_flag::kCellEndInLine);
    ASSERT_EQ(ends.size(), 2u);
    // After the character of cell 0, at the text edge of the empty cell 1.
    EXPECT_EQ(ends[0].Pos, CellOf(0, 0).TextStart + 1);
    EXPECT_EQ(ends[0].X, 100);
    EXPECT_EQ(ends[0].Width, 50);
    EXPECT_EQ(ends[0].Segment, 0);
    EXPECT_EQ(ends[1].Pos, CellOf(0, 1).TextStart);
    EXPECT_EQ(ends[1].X, line.Segments[1].TextLeft);
    EXPECT_EQ(ends[1].Segment, 1);
    // The columns after the cells (400 to six characters) and the paragraph break's mark.
    std::vector<int32_t> columns;
    for (const CALineItem& item : ItemsFlagged(item_flag::kCellColumn)) columns.push_back(item.X);
    EXPECT_EQ(columns, (std::vector<int32_t>{400, 500}));
    const CALineItem& mark = *table.ItemArray->GetItem(table.ItemArray->ItemCount - 1);
    EXPECT_EQ(mark.Code, 11);
    EXPECT_EQ(mark.X, cursor.boxRight);
    EXPECT_GT(LoadedItems(table).size(), editingCount);
    // The end items are no shown items.
    int32_t shown = 0;
    for (int more = table.ItemArray->MoveFirstVisible(); more != 0; more = table.ItemArray->MoveNextVisible())
        shown += (table.ItemArray->Current()->Flags & item_flag::kCellEndInLine) != 0 ? 1 : 0;
    EXPECT_EQ(shown, 0);
}

TEST_F(RowFillersTest, AnEditingLoadKeepsTheRowsTextAlone) {
    LayOutRow(Row(u"あ", u"い") + u"次");
    ASSERT_EQ(table.LoadLine(0, kEditingMode, 0), 1);
    for (const CALineItem& item : LoadedItems(table)) EXPECT_GE(item.Pos, 0);
}

TEST_F(RowFillersTest, ACellPartWhoseTextGoesOnEndsWithAnItemOfNoWidth) {
    // Without table edits cell 0 shows two of its three characters.
    LayOutRow(Row(u"あいう", u"えお") + u"次");
    ASSERT_EQ(table.LoadLine(0, kEditingMode, 0), 1);
    CALineItemArray items(nullptr, 2);
    ASSERT_EQ(items.Allocate(), 1);
    items.ItemCount = 0;
    for (const CALineItem& item : LoadedItems(table)) {
        if (item.Segment == 0) {
            ASSERT_EQ(AppendFillerItem(items, item), 1);
        }
    }
    const int32_t shownCount = items.ItemCount;
    ASSERT_EQ(shownCount, 2);
    table.GetLine(0)->Segments[0].Flags &= ~segment_flag::kCellTextEnds;
    ASSERT_EQ(services.AddCellEndMark(0, 0, items, false), 1);
    const CALineItem& previous = *items.GetItem(shownCount - 1);
    const CALineItem& end = *items.GetItem(shownCount);
    EXPECT_TRUE(previous.Flags & item_flag::kCellTextGoesOn);
    EXPECT_EQ(end.Width, 0);
    EXPECT_EQ(end.Flags, item_flag::kCellEndGoesOn);
    EXPECT_EQ(end.Pos, CellOf(0, 0).TextStart + CellOf(0, 0).ShiftedLength);
    EXPECT_EQ(end.X, previous.X + previous.Width + previous.SpaceAfter);
    // A segment that shows no cell gets no end item.
    EXPECT_EQ(services.AddCellEndMark(1, 0, items, false), 0);
    EXPECT_EQ(services.AddCellEndMark(0, 5, items, false), 0);
}

TEST_F(RowFillersTest, AnEmptyCellPartNotPlacedYetTakesItsAlignment) {
    LayOutRow(Row(u"あ", u"") + u"次");
    CALineSegment& segment = table.GetLine(0)->Segments[1];
    struct Case {
        uint16_t align;
        int32_t left, right;
    };
    const Case cases[] = {{0, 200, 400}, {1, 300, 300}, {2, 400, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        segment.Align = c.align;
        segment.TextLeft = 200;
        segment.TextRight = 400;
        segment.Flags &= ~segment_flag::kPlaced;
        CALineItemArray items(nullptr, 2);
        ASSERT_EQ(items.Allocate(), 1);
        items.ItemCount = 0;
        ASSERT_EQ(services.AddCellEndMark(0, 1, items, true), 1);
        EXPECT_EQ(segment.TextLeft, c.left);
        EXPECT_EQ(segment.TextRight, c.right);
        EXPECT_TRUE(segment.Flags & segment_flag::kPlaced);
        EXPECT_EQ(items.GetItem(0)->X, c.left);
    }
}

}  // namespace
}  // namespace vlk::testing
