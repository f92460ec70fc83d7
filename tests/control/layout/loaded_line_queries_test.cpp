// Queries of the loaded line: answers over a centred line of text, and nothing answered while
// no laid-out line is loaded or for a segment index out of range.

#include <gtest/gtest.h>

#include "control/layout/loaded_line_queries.h"
#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/layout/measure_fixture.h"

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

TEST_F(LineBuildingTest, ItemFormatsComeFromTheLineFormatOrTheLocalAttributes) {
    SetText(u"あいう\n");
    ASSERT_EQ(LayOut().size(), 3u);
    plat::FixedFontService fonts;
    FakeMeasureContext measureContext{fonts};
    CALineItemArray& items = *table.ItemArray;
    table.CharFormat->Size = 1000;
    table.CharFormat->Metrics = 1;

    // Nothing is loaded: no format.
    EXPECT_EQ(LoadLineFormat(items), 0);
    EXPECT_EQ(LoadItemFormat(items, measureContext), nullptr);

    ASSERT_EQ(table.LoadLine(0, 2, 0), 1);
    ASSERT_EQ(items.MoveFirstVisible(), 1);  // the walk loads the line format
    EXPECT_EQ(items.FormatValid, 1);
    EXPECT_EQ(items.FormatA.Size, 1000);
    CALineCharFormat local = *table.CharFormat;
    local.Size = 600;
    local.FontId = 7;
    measureContext.localFormats[1] = local;
    table.GetLine(0)->Flags &= ~line_flag::kNoLocalAttrs;
    for (int32_t i = 0; i < items.ItemCount; ++i) items.GetItem(i)->FormatId = static_cast<int16_t>(10 + i);
    struct Case {
        int32_t halfSize;
        int32_t index;
        bool local;  // FormatB
        int32_t size;
        int16_t font;
        uint8_t metrics;
    };
    const Case cases[] = {
        {0, 0, false, 1000, 10, 1},  // the line format in the item's font
        {0, 1, true, 600, 7, 0},     // local attributes; no metrics item
        {0, 3, true, 1000, 13, 0},   // the paragraph break
        {1, 0, false, 500, 10, 1},   // ruby text: halved sizes
        {1, 1, true, 300, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        items.HalfSize = c.halfSize;
        ASSERT_EQ(LoadLineFormat(items), 1);
        items.CurrentIndex = c.index;
        const CALineCharFormat* format = LoadItemFormat(items, measureContext);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format, c.local ? &items.FormatB : &items.FormatA);
        EXPECT_EQ(format, items.CurrentFormat);
        EXPECT_EQ(format->Size, c.size);
        EXPECT_EQ(format->FontId, c.font);
        EXPECT_EQ(format->Metrics, c.metrics);
    }
    // A line without local attributes never asks for them.
    table.GetLine(0)->Flags |= line_flag::kNoLocalAttrs;
    items.HalfSize = 0;
    ASSERT_EQ(LoadLineFormat(items), 1);
    items.CurrentIndex = 1;
    EXPECT_EQ(LoadItemFormat(items, measureContext), &items.FormatA);
    EXPECT_EQ(items.FormatA.Size, 1000);
    items.CurrentIndex = items.ItemCount;
    EXPECT_EQ(LoadItemFormat(items, measureContext), nullptr);
}

}  // namespace
}  // namespace vlk::testing
