// Filler items after a loaded line's text: the break mark of a table line, the spaces that fill
// a segment to its text edge, and the area context renewed from the layout cursor.

#include <gtest/gtest.h>

#include "control/layout/line_metrics.h"
#include "control/layout/line_record_queries.h"
#include "line_services_fixture.h"

namespace vlk::testing {
namespace {

// An empty loaded buffer of the smallest size class.
struct EmptyItems {
    EmptyItems() {
        EXPECT_EQ(items.Allocate(), 1);
        items.ItemCount = 0;
    }
    CALineItemArray items{nullptr, 2};
};

TEST_F(LineServicesTest, BreakMarkOnlyForLinesEndingAtABreak) {
    // Line 2 ends at the paragraph break (position 25), line 3 at the end of the text, lines 0
    // and 1 inside the text; the end mark and beyond are no laid-out lines.
    ASSERT_EQ(table.CodeAt(25), layout_code::kParagraphBreak);
    struct Case {
        int32_t line;
        int expected;
    };
    const Case cases[] = {{0, 0}, {2, 1}, {3, 1}, {4, 0}, {-1, 0}, {kMax, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EmptyItems e;
        EXPECT_EQ(services.AddBreakMark(c.line, e.items), c.expected);
        EXPECT_EQ(e.items.ItemCount, c.expected);
        EXPECT_EQ(table.ContextBorrowed, 0);  // the context is released again
    }

    area.pitchWord = 120;
    EmptyItems e;
    ASSERT_EQ(services.AddBreakMark(2, e.items), 1);
    const CALineItem& mark = *e.items.GetItem(0);
    const CALayoutLine& line = *table.GetLine(2);
    EXPECT_EQ(mark.Code, layout_code::kParagraphBreak);
    EXPECT_EQ(mark.Pos, 25);
    EXPECT_EQ(mark.Width, 120);
    EXPECT_EQ(mark.X, cursor.boxRight);
    EXPECT_EQ(mark.Height, line.StdHeight);
    EXPECT_EQ(mark.Baseline, GetItemBaseline(mark, line));
    EXPECT_EQ(mark.Top, GetItemTop(mark, line, mark.Baseline));
    ASSERT_NE(e.items.RecordOfItem(1), nullptr);
    EXPECT_EQ(e.items.RecordOfItem(1)->Pos, -1);  // still followed by a terminator
}

TEST_F(LineServicesTest, BreakMarkRefusedForARowEndAFullBufferOrNoContext) {
    // A row end is never shown.
    int32_t diff = 0;
    ASSERT_TRUE(store.ReplaceCharsDefault(25, 1, 1, u"\x0e", diff));
    EmptyItems rowEnd;
    EXPECT_EQ(services.AddBreakMark(2, rowEnd.items), 0);
    EXPECT_EQ(rowEnd.items.ItemCount, 0);

    // A full buffer refuses the mark and keeps its items.
    EmptyItems full;
    while (AppendFillerItem(full.items, CALineItem{}) == 1) {
    }
    const int32_t count = full.items.ItemCount;
    EXPECT_EQ(services.AddBreakMark(3, full.items), 0);
    EXPECT_EQ(full.items.ItemCount, count);

    // Without a context nothing is placed.
    cursor.context = nullptr;
    EmptyItems none;
    EXPECT_EQ(services.AddBreakMark(3, none.items), 0);
    EXPECT_EQ(none.items.ItemCount, 0);
}

TEST_F(LineServicesTest, TrailingSpacesFillTheSegmentByWholePitches) {
    CALayoutLine& line = *table.GetLine(1);
    line.Pitch = 100;
    line.PitchBase = 1000;
    line.PitchExtra = 100;
    CALineSegment& segment = line.Segments.front();
    segment.FrameLeft = 0;
    segment.TextLeft = 110;
    segment.TextRight = 700;
    struct Case {
        const char* name;
        int32_t lastItemEnd;  // -1: nothing loaded
        std::vector<int32_t> xs;
    };
    // Stretched pitch steps lie at 110, 220, ... ; a space is added only while its whole pitch
    // ends at or before 700.
    const Case cases[] = {
        {"empty line starts at the text left", -1, {110, 220, 330, 440, 550}},
        {"after the text", 330, {330, 440, 550}},
        {"text reaching the edge", 660, {}},
        {"text before the segment", 0, {110, 220, 330, 440, 550}},
        {"text past the edge", 5000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyItems e;
        if (c.lastItemEnd >= 0) {
            CALineItem text;
            text.Pos = 10;
            text.X = c.lastItemEnd - 40;
            text.Width = 30;
            text.SpaceAfter = 10;
            ASSERT_EQ(AppendFillerItem(e.items, text), 1);
        }
        const int32_t before = e.items.ItemCount;
        EXPECT_EQ(services.AddTrailingSpaces(1, 0, e.items), static_cast<int32_t>(c.xs.size()));
        ASSERT_EQ(e.items.ItemCount, before + static_cast<int32_t>(c.xs.size()));
        for (size_t i = 0; i < c.xs.size(); ++i) {
            const CALineItem& space = *e.items.GetItem(before + static_cast<int32_t>(i));
            EXPECT_EQ(space.X, c.xs[i]) << i;
            EXPECT_EQ(space.Code, layout_code::kSpace);
            EXPECT_EQ(space.Pos, -1);
            EXPECT_EQ(space.Width, 100);
            EXPECT_EQ(space.Segment, 0);
        }
    }
}

TEST_F(LineServicesTest, TrailingSpacesBoundedByTheBufferAndBadData) {
    CALayoutLine& line = *table.GetLine(1);
    CALineSegment& segment = line.Segments.front();
    segment.TextLeft = 0;
    segment.TextRight = kMax;
    line.Pitch = 1;
    line.PitchBase = 1000;
    line.PitchExtra = 0;
    EmptyItems huge;
    const int32_t added = services.AddTrailingSpaces(1, 0, huge.items);
    EXPECT_EQ(added, CALineItemArray::kMaxCapacity - 1);
    EXPECT_EQ(huge.items.ItemCount, added);

    // A zero pitch, a missing segment or line add nothing.
    line.Pitch = 0;
    EmptyItems e;
    EXPECT_EQ(services.AddTrailingSpaces(1, 0, e.items), 0);
    line.Pitch = 100;
    EXPECT_EQ(services.AddTrailingSpaces(1, 1, e.items), 0);
    EXPECT_EQ(services.AddTrailingSpaces(1, -1, e.items), 0);
    EXPECT_EQ(services.AddTrailingSpaces(4, 0, e.items), 0);
    EXPECT_EQ(e.items.ItemCount, 0);
}

TEST_F(LineServicesTest, RefreshAreaContextFollowsTheCursor) {
    FixedAreaContext renewed;
    // While free the context is only reported, not borrowed.
    cursor.context = &renewed;
    EXPECT_EQ(services.RefreshAreaContext(), &renewed);
    EXPECT_EQ(services.Context(), nullptr);

    // A borrowed context is renewed to the cursor's current one.
    cursor.context = &area;
    ASSERT_EQ(services.PositionContext(0, 0), 1);
    EXPECT_EQ(services.Context(), &area);
    cursor.context = &renewed;
    EXPECT_EQ(services.RefreshAreaContext(), &renewed);
    EXPECT_EQ(services.Context(), &renewed);
    cursor.context = nullptr;  // a cursor on no box leaves the borrowed one in place
    EXPECT_EQ(services.RefreshAreaContext(), nullptr);
    EXPECT_EQ(services.Context(), &renewed);
    services.ReleaseContext();

    CALineServices withoutCursor{table, nullptr};
    EXPECT_EQ(withoutCursor.RefreshAreaContext(), nullptr);
}

}  // namespace
}  // namespace vlk::testing
