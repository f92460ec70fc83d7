/*
 * Checks how a line's ascent and height grow from its items, and where an item's base line and top
 * then stand on that line. The lines and items are built by hand, so no text is laid out and each
 * expected number follows from a few inputs. ComputeLineMetrics changes the line it is given,
 * while the placement test sets the line's values itself and does not run it first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "control/layout/line_metrics.h"
#include "measure_fixture.h"

namespace vlk::testing {
namespace {

CALineItem Item(int32_t height, uint8_t align, uint32_t flags = 0, uint16_t code = u'漢', int16_t raise = 0) {
    CALineItem item;
    item.Height = height;
    item.VerticalAlign = align;
    item.Flags = flags;
    item.Code = code;
    item.Raise = raise;
    return item;
}

// Ascent equals height here, so the line starts with no descent, and any value above 1000 after a
// computation comes from the items.
CALayoutLine StandardLine(uint16_t mode) {
    CALayoutLine line;
    line.StdHeight = line.Height = line.Ascent = line.DraftHeight = line.DraftAscent = 1000;
    line.BaselineMode = mode;
    return line;
}

TEST(LineMetricsTest, MixedSizesRaiseTheLineToTheirGreatestAscentAndDescent) {
    CALayoutLine line = StandardLine(0);
    const std::vector<CALineItem> items = {
        Item(1000, 0, item_flag::kStdHeight),
        Item(2000, 0),
        Item(500, 0),
        Item(2000, 1),                                     // centred: ascent 1500, descent 500
        Item(800, 0, 0, u'a', 300),                        // raised: only the draft view moves
        Item(9000, 0, 0, layout_code::kEndOfText),         // the end of the text ends the items
        Item(9000, 0),
    };
    // The greatest ascent (2000) and greatest descent (500, from the centred item) come from
    // different items, and their sum of 2500 is taller than any item counted. The raised item
    // reaches only 800 + 300 = 1100, so the draft values stay the same.
    ComputeLineMetrics(line, items, nullptr);
    EXPECT_EQ(line.Ascent, 2000);
    EXPECT_EQ(line.Height, 2500);
    EXPECT_EQ(line.NativeHeight, 2000);
    EXPECT_EQ(line.DraftAscent, 2000);
    EXPECT_EQ(line.DraftHeight, 2500);

    // The metrics only grow.
    CALayoutLine tall = StandardLine(0);
    tall.Height = 5000;
    ComputeLineMetrics(tall, items, nullptr);
    EXPECT_EQ(tall.Height, 5000);
}

TEST(LineMetricsTest, AscentsByBaselineModeAndAlignment) {
    struct Case {
        uint16_t mode;
        uint8_t align;
        int32_t ascent, height, native;
    };
    // One item of height 2000 on a line of standard height 1000 (start values 1000, native 0).
    const Case cases[] = {
        {0, 0, 2000, 2000, 2000}, {0, 1, 1500, 2000, 0}, {0, 2, 1000, 2000, 0},
        {1, 0, 1500, 2000, 0},    {1, 1, 1000, 2000, 2000}, {1, 2, 1000, 2000, 0},
        {2, 0, 1000, 2000, 0},    {2, 1, 1000, 2000, 0},    {2, 2, 1000, 2000, 2000},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh line, since grown metrics would carry over. The native height
        // takes the item's 2000 only where alignment and mode are equal.
        CALayoutLine line = StandardLine(c.mode);
        const CALineItem item = Item(2000, c.align);
        ComputeLineMetrics(line, {&item, 1}, nullptr);
        EXPECT_EQ(line.Ascent, c.ascent) << c.mode << "/" << int{c.align};
        EXPECT_EQ(line.Height, c.height) << c.mode << "/" << int{c.align};
        EXPECT_EQ(line.NativeHeight, c.native) << c.mode << "/" << int{c.align};
    }
}

TEST(LineMetricsTest, AnObjectWhoseFrameReportsAnOffsetIsLowered) {
    plat::FixedFontService fonts;
    FakeMeasureContext context(fonts);
    context.objectOffset = 500;
    CALayoutLine line = StandardLine(0);
    const CALineItem object = Item(3000, 0, 0, layout_code::kInlineObject);
    ComputeLineMetrics(line, {&object, 1}, &context);
    // The offset of 500 moves from ascent to descent: 3000 - 500 = 2500 above the base line and
    // 500 below, so the height stays 3000.
    EXPECT_EQ(line.Ascent, 2500);
    EXPECT_EQ(line.Height, 3000);
    EXPECT_EQ(line.NativeHeight, 0);
}

TEST(LineMetricsTest, VerticalPlaceOfItems) {
    CALayoutLine line = StandardLine(0);
    line.Y = 100;
    line.SpaceBefore = 50;
    line.NativeHeight = 1000;
    // Bottom mode, height 1000, alignment 0: the top stands 878 above the base line.
    const CALineItem item = Item(1000, 0);
    const int32_t baseline = GetItemBaseline(item, line);
    EXPECT_EQ(baseline, 1150 - 1000 + 878);
    EXPECT_EQ(baseline - GetItemTop(item, line, baseline), 878);

    struct Case {
        uint16_t mode;
        uint8_t align;
        int32_t baseline, top;
    };
    // B = Y + SpaceBefore + Ascent = 1150, S = 1000; items of height 600, raised by 10.
    const Case cases[] = {
        {0, 1, 660, 360}, {0, 2, 160, 160}, {1, 0, 1660, 1060}, {1, 1, 1160, 860},
        {1, 2, 660, 660}, {2, 0, 2160, 1560}, {2, 1, 1660, 1360}, {2, 2, 1160, 1160},
    };
    // The base line is B + (mode - align) * S / 2 + 10; mode 0 with alignment 2 gives 1150 - 1000
    // + 10 = 160. The top then lies 600, 300 or 0 above it for alignment 0, 1 or 2.
    for (const Case& c : cases) {
        line.BaselineMode = c.mode;
        const CALineItem raised = Item(600, c.align, 0, u'漢', 10);
        const int32_t v = GetItemBaseline(raised, line);
        EXPECT_EQ(v, c.baseline) << c.mode << "/" << int{c.align};
        EXPECT_EQ(GetItemTop(raised, line, v), c.top) << c.mode << "/" << int{c.align};
    }
}

}  // namespace
}  // namespace vlk::testing
