// Segment and item queries, column filler items, tab widths and lines appended for re-layout.

#include <gtest/gtest.h>

#include "control/layout/line_record_queries.h"
#include "line_services_fixture.h"

namespace vlk::testing {
namespace {

TEST(LineRecordQueries, SegmentsThatHoldText) {
    CALayoutLine line;
    ASSERT_EQ(line.SetSegmentCount(3), 1);
    line.NextStart = 20;
    line.Segments[0] = CALineSegment{10, 0, 100, 0, 100, 5, 100, kNone16, 0, segment_flag::kSkipped};
    line.Segments[1] = CALineSegment{10, 100, 100, 100, 200, 120, 200, kNone16, 0, segment_flag::kPlaced};
    line.Segments[2] = CALineSegment{10, 200, 100, 200, 300, 230, 300, kNone16, 0, segment_flag::kEndsAtLineBreak};
    EXPECT_EQ(FirstUsableSegment(line), 1);
    EXPECT_EQ(FirstTextLeft(line), 230);  // segment 1 is empty: the next one starts where it does
    EXPECT_EQ(HasSegmentFlag(line, segment_flag::kEndsAtLineBreak), 1);
    EXPECT_EQ(HasSegmentFlag(line, segment_flag::kHasMark), 0);
    EXPECT_EQ(AllTextSegmentsPlaced(line), 0);
    line.Segments[2].Flags |= segment_flag::kPlaced;
    EXPECT_EQ(AllTextSegmentsPlaced(line), 1);
    line.NextStart = 10;  // no segment holds text
    EXPECT_EQ(AllTextSegmentsPlaced(line), 0);
    EXPECT_EQ(FirstTextLeft(line), 230);
    for (CALineSegment& s : line.Segments) s.Flags |= segment_flag::kSkipped;
    EXPECT_EQ(FirstUsableSegment(line), 2);
    CALayoutLine bare;
    EXPECT_EQ(FirstUsableSegment(bare), -1);
    EXPECT_EQ(FirstTextLeft(bare), 0);
    EXPECT_EQ(AllTextSegmentsPlaced(bare), 0);
}

TEST(LineRecordQueries, ItemsAndObstaclesOfTheLoadedLine) {
    CALineItemArray items(nullptr, 2);
    ASSERT_EQ(items.Allocate(), 1);
    items.ItemCount = 0;  // a loaded line without items
    const int32_t positions[] = {4, 5, -1, 7, 9};
    for (const int32_t pos : positions) {
        CALineItem item;
        item.Pos = pos;
        ASSERT_EQ(AppendFillerItem(items, item), 1);
    }
    struct Case {
        int32_t from, position, expected;
    };
    const Case cases[] = {{0, 4, 0},  {0, 7, 3},  {2, 7, 3},   {4, 7, -1},
                          {0, 6, -1}, {-9, 5, 1}, {0, 10, -1}, {kMax, 4, -1}};
    for (const Case& c : cases) EXPECT_EQ(FindItemByPosition(items, c.from, c.position), c.expected) << c.from;
    items.GetItem(3)->X = 250;
    items.GetItem(3)->Top = 40;
    int32_t x = -1;
    int32_t top = -1;
    EXPECT_EQ(FindItemPlacement(items, 7, 1, x, top), 3);
    EXPECT_EQ(x, 250);
    EXPECT_EQ(top, 40);
    x = top = -1;
    EXPECT_EQ(FindItemPlacement(items, 6, 1, x, top), 1);
    EXPECT_EQ(x, -1);

    int32_t owner = -1;
    EXPECT_EQ(FindObstacleAt(items, 50, owner), 0);
    ASSERT_EQ(AddObstacle(items, 7, 40, 60), 1);
    EXPECT_EQ(FindObstacleAt(items, 40, owner), 1);
    EXPECT_EQ(owner, 7);
    EXPECT_EQ(FindObstacleAt(items, 60, owner), 0);
}

TEST(LineRecordQueries, FillerItemsStopWhenTheBufferIsFull) {
    CALineItemArray items(nullptr, 2);
    ASSERT_EQ(items.Allocate(), 1);
    items.ItemCount = 0;  // a loaded line without items
    int32_t added = 0;
    while (added < 2 * CALineItemArray::kMaxCapacity && AppendFillerItem(items, CALineItem{}) == 1) ++added;
    EXPECT_EQ(added, CALineItemArray::kMaxCapacity - 1);
    EXPECT_EQ(items.ItemCount, added);
}

TEST_F(LineServicesTest, GridSpacesFillThePitchStepsBetweenTwoOffsets) {
    CALayoutLine& line = *table.GetLine(1);
    line.Pitch = 100;
    line.PitchBase = 1000;
    line.PitchExtra = 100;
    line.Segments.front().FrameLeft = 0;
    CALineItemArray items(nullptr, 2);
    ASSERT_EQ(items.Allocate(), 1);
    items.ItemCount = 0;  // a loaded line without items
    EXPECT_EQ(services.AddGridSpaces(1, 200, 550, items), 4);
    ASSERT_EQ(items.ItemCount, 4);
    // Offsets 200 and 550 are 182 and 500 unstretched: pitch steps 1 to 4, placed stretched.
    for (int32_t i = 0; i < 4; ++i) {
        const CALineItem& item = *items.GetItem(i);
        EXPECT_EQ(item.X, (i + 1) * 100 + (i + 1) * 10) << i;
        EXPECT_EQ(item.Code, layout_code::kSpace);
        EXPECT_EQ(item.Pos, -1);
        EXPECT_EQ(item.Width, 100);
        EXPECT_EQ(item.Flags, item_flag::kCellColumn);
    }
    // From beyond to adds nothing; to -1 runs to the area's width in characters.
    EXPECT_LT(services.AddGridSpaces(1, 600, 200, items), 0);
    EXPECT_EQ(items.ItemCount, 4);
    EXPECT_EQ(services.AddGridSpaces(1, 660, -1, items), 4);
    EXPECT_EQ(items.ItemCount, 8);
    // A zero pitch from bad data divides by nothing; a huge count ends with the buffer.
    line.Pitch = 0;
    area.lineAdvance = kMax;
    EXPECT_EQ(services.AddGridSpaces(1, 0, -1, items), kMax);
    EXPECT_EQ(items.ItemCount, CALineItemArray::kMaxCapacity - 1);
}

TEST_F(LineServicesTest, TabWidthsWhileBuilding) {
    EXPECT_EQ(services.TabWidth(150), 0);  // no context borrowed
    ASSERT_EQ(services.PositionContextAtLine(3, 0), 1);
    table.PitchBase = 1000;
    table.PitchExtra = 100;
    EXPECT_EQ(services.TabWidth(150), 440 - 150);
    EXPECT_EQ(table.SpreadAccumulator, 40);
    table.PitchBase = 0;
    EXPECT_EQ(services.TabWidth(150), 250);
    services.ReleaseContext();
}

// A re-layout that leaves the range where the test says and changes the status word.
class ScriptedRelayout : public ILineRelayout {
public:
    explicit ScriptedRelayout(CALineTable& table) : table_(table) {}
    void LayoutRunsFrom(int32_t line) override {
        runsFrom.push_back(line);
        rangeSeen[0] = table_.RelayoutRange[0];
        rangeSeen[1] = table_.RelayoutRange[1];
        table_.RelayoutRange[0] = leaves[0];
        table_.RelayoutRange[1] = leaves[1];
        status = 0x4000000Fu;
    }
    int32_t LayoutVirtualLines() override {
        status = 0x80000000u;
        return 9;
    }
    uint32_t GetDocumentStatus() override { return status; }
    void SetDocumentStatus(uint32_t value) override { status = value; }

    std::vector<int32_t> runsFrom;
    int32_t rangeSeen[2] = {0, 0};
    int32_t leaves[2] = {-1, -1};
    uint32_t status = 0x80000001u;

private:
    CALineTable& table_;
};

TEST_F(LineServicesTest, LayoutFromRunsTheRelayoutWithinTheRangeAsked) {
    ScriptedRelayout relayout(table);
    struct Case {
        int32_t endLine, endPosition;
        int32_t rangeLine, rangePosition;  // the range the re-layout is given
        int32_t leftLine, leftPosition;    // where it stops
        int result;
    };
    const Case cases[] = {
        {2, 22, 2, 22, 3, 23, 1},    // stopped right after the end position
        {2, 22, 2, 22, 3, 27, 0},    // stopped elsewhere
        {2, 22, 2, 22, -1, -1, 1},   // nothing left
        {2, 32, -1, -1, -1, -1, 1},  // the end position at the text end: unbounded
        {4, 10, -1, -1, 2, 5, 0},    // the end line at the end mark: unbounded
    };
    for (const Case& c : cases) {
        relayout.leaves[0] = c.leftLine;
        relayout.leaves[1] = c.leftPosition;
        relayout.status = 0x80000001u;
        table.CellsChanged = 1;
        table.SingleLineRelayout = 1;
        int32_t line = 0;
        int32_t position = 0;
        EXPECT_EQ(services.LayoutFrom(1, c.endLine, c.endPosition, relayout, line, position), c.result);
        EXPECT_EQ(relayout.rangeSeen[0], c.rangeLine);
        EXPECT_EQ(relayout.rangeSeen[1], c.rangePosition);
        EXPECT_EQ(line, c.leftLine);
        EXPECT_EQ(position, c.leftPosition);
        EXPECT_EQ(relayout.status, 0x8000000Fu);  // the two top bits as they were
        EXPECT_EQ(table.CellsChanged, 0);
        EXPECT_EQ(table.SingleLineRelayout, 0);
        EXPECT_EQ(table.ContextBorrowed, 0);
    }
    EXPECT_EQ(cursor.restarts, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(area.lineStateResets, 5);

    // From the end mark on the virtual lines are laid out.
    int32_t line = 0;
    int32_t position = 0;
    relayout.status = 0x40000000u;
    EXPECT_EQ(services.LayoutFrom(4, 0, 0, relayout, line, position), 1);
    EXPECT_EQ(line, 9);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(relayout.status, 0x40000000u);
    EXPECT_EQ(relayout.runsFrom.size(), 5u);

    CALineServices blind(table, nullptr);
    EXPECT_EQ(blind.LayoutFrom(1, 2, 22, relayout, line, position), 0);
    EXPECT_EQ(services.LayoutFrom(-1, 2, 22, relayout, line, position), 0);
}

TEST_F(LineServicesTest, AppendedLinesArePendingAndStandBeforeTheEndMark) {
    EXPECT_EQ(services.NextLineHasText(), 0);
    table.ShiftLinePositions(1, 12, 3);  // a shift owed by the later lines
    ASSERT_EQ(services.AppendPendingLines(2), 1);
    ASSERT_EQ(table.LineCount(), 7);
    for (const int32_t i : {0, 1, 4, 5}) {
        EXPECT_NE(table.GetLine(i)->Flags & line_flag::kRelayoutPending, 0u) << i;
    }
    EXPECT_EQ(table.GetLine(2)->Flags & line_flag::kRelayoutPending, 0u);
    EXPECT_EQ(table.GetLine(3)->StartPos(), 29);
    EXPECT_EQ(table.GetLine(4)->StartPos(), -1);
    EXPECT_EQ(table.GetLine(6)->StartPos(), 36);
    EXPECT_EQ(services.EndMarkIndex(), 6);
    EXPECT_EQ(services.AppendPendingLines(0), 1);
    EXPECT_EQ(table.LineCount(), 7);
}

}  // namespace
}  // namespace vlk::testing
