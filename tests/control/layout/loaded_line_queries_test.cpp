// Queries of the loaded line: answers over a centred line of text, and nothing answered while
// no laid-out line is loaded or for a segment index out of range.

#include <gtest/gtest.h>

#include "control/layout/loaded_line_queries.h"
#include "tests/control/layout/line_building_fixture.h"

namespace vlk::testing {
namespace {

TEST_F(LineBuildingTest, LoadedLineQueriesAnswerForTheLoadedLineOnly) {
    SetText(Kana(9) + u"a", 990);  // 950 of 990 used
    context->Settings().Alignment = 1;
    ASSERT_EQ(LayOut().size(), 2u);
    CALineItemArray& items = *table.ItemArray;
    int32_t a = -1;
    int32_t b = -1;

    // Nothing is loaded yet.
    ASSERT_EQ(items.LoadedLine, -1);
    EXPECT_EQ(GetItemOrigin(items, a, b), 0);
    EXPECT_EQ(LoadedLineSegmentCount(items), 0);
    EXPECT_EQ(GetTextStart(items, a), 0);
    EXPECT_EQ(a, 0);

    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    CALayoutLine& line = *table.GetLine(0);
    const CALineSegment& segment = line.Segments[0];
    EXPECT_EQ(LoadedLineSegmentCount(items), 1);
    EXPECT_EQ(LoadedLineHasCells(items), 0);
    EXPECT_EQ(LoadedLineHasMetricsItems(items), 0);
    line.Flags |= line_flag::kHasMetrics;
    EXPECT_EQ(LoadedLineHasMetricsItems(items), 1);

    // The centred segment: placed 20 units in.
    EXPECT_EQ(GetSegmentPlacement(items, 0, a, b), 1);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, segment.FrameLeft);
    for (const int32_t out : {-1, 1}) {
        SCOPED_TRACE(out);
        EXPECT_EQ(GetSegmentPlacement(items, out, a, b), 0);
        EXPECT_EQ(a, 0);
    }
    EXPECT_EQ(GetTextEnd(items, a), segment.Right != segment.FrameLeft + segment.FrameWidth ? 1 : 0);
    EXPECT_EQ(a, segment.Right);
    EXPECT_EQ(GetTextStart(items, a), segment.Left != segment.FrameLeft ? 1 : 0);
    EXPECT_EQ(a, segment.Left);

    // The iterator's current item: origin, squeezed glyph, depth and word space.
    ASSERT_EQ(items.MoveFirst(), 1);
    ASSERT_EQ(items.MoveNext(), 1);
    EXPECT_EQ(GetItemOrigin(items, a, b), 1);
    EXPECT_EQ(a, 120);
    EXPECT_EQ(b, items.Current()->Baseline);
    items.Current()->ClassMark = 1;
    EXPECT_EQ(GetItemOrigin(items, a, b), 1);
    EXPECT_EQ(a, 120 + kCharSize / 2);
    line.Depth = 2;
    items.Current()->RunSum = 1;
    EXPECT_EQ(CurrentItemDepth(items), 3);
    EXPECT_EQ(IsLastWordSpace(items), 0);  // not the last text item
    while (items.MoveNext() && items.CurrentIndex < items.TextItemCount - 1) {
    }
    ASSERT_EQ(items.CurrentIndex, items.TextItemCount - 1);
    EXPECT_EQ(IsLastWordSpace(items), 0);
    items.Current()->Flags |= item_flag::kWordSpace;
    EXPECT_EQ(IsLastWordSpace(items), 0);  // the end mark follows it
    items.ItemCount = items.TextItemCount;
    EXPECT_EQ(IsLastWordSpace(items), 1);

    // A segment turned into an obstacle holds no text; a distributed one answers 0.
    line.Segments[0].Align = 3;
    EXPECT_EQ(GetSegmentPlacement(items, 0, a, b), 0);
    EXPECT_EQ(a, 20);
    line.Segments[0].Flags |= segment_flag::kSkipped;
    EXPECT_EQ(GetSegmentPlacement(items, 0, a, b), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(GetTextEnd(items, a), 0);

    // Past the end mark nothing is answered.
    items.LoadedLine = 1;
    EXPECT_EQ(LoadedLineSegmentCount(items), 0);
    EXPECT_EQ(CurrentItemDepth(items), 0);
}

}  // namespace
}  // namespace vlk::testing
