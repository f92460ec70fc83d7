// Free stretches of a line's band around obstacles, and the segments a line takes from them.

#include <gtest/gtest.h>

#include <vector>

#include "control/layout/free_stretches.h"
#include "control/layout/line_segments.h"

namespace vlk {
namespace {

constexpr int32_t kFree = CAFreeStretch::kFree;

// The obstacle's rectangle as its extent on every stretch.
auto Rectangle(const CAStretchBand& obstacle) {
    return [obstacle](const CAStretchBand&, CAStretchBand& out) {
        out = obstacle;
        return true;
    };
}

TEST(FreeStretches, AnObstacleCutsTheStretchItCrosses) {
    struct Case {
        const char* name;
        int32_t left, right;
        int32_t change;
        std::vector<CAFreeStretch> expected;
    };
    const Case cases[] = {
        {"inside", 300, 600, 1, {{0, 300, kFree}, {300, 600, 7}, {600, 1000, kFree}}},
        {"at the start", 0, 400, 0, {{0, 400, 7}, {400, 1000, kFree}}},
        {"at the end", 700, 1000, 0, {{0, 700, kFree}, {700, 1000, 7}}},
        {"past both ends", -50, 1200, -1, {{0, 1000, 7}}},
        {"outside", 1000, 1500, 0, {{0, 1000, kFree}}},
    };
    for (const Case& c : cases) {
        CAFreeStretchList list;
        list.AddFullStretch(0, 1000);
        EXPECT_EQ(list.CutObstacle({0, 100, 1000, 200}, 7, Rectangle({c.left, 0, c.right, 500})), c.change) << c.name;
        EXPECT_EQ(list.Stretches(), c.expected) << c.name;
    }
}

TEST(FreeStretches, AnObstacleAboveOrBelowTheBandOrEmptyCutsNothing) {
    const CAStretchBand band{0, 100, 1000, 200};
    for (const CAStretchBand obstacle :
         {CAStretchBand{300, 0, 600, 100}, CAStretchBand{300, 200, 600, 300}, CAStretchBand{300, 150, 300, 160}}) {
        CAStretchBand clipped = obstacle;
        EXPECT_FALSE(CAFreeStretchList::ClipToBand(band, clipped));
    }
    CAStretchBand tall{300, -500, 600, 900};
    ASSERT_TRUE(CAFreeStretchList::ClipToBand(band, tall));
    EXPECT_EQ(tall.Top, 100);
    EXPECT_EQ(tall.Bottom, 200);
}

TEST(FreeStretches, ASecondObstacleIsCutOutOfTheFreeStretchTheFirstLeft) {
    CAFreeStretchList list;
    list.AddFullStretch(0, 1000);
    const CAStretchBand band{0, 0, 1000, 100};
    EXPECT_EQ(list.CutObstacle(band, 1, Rectangle({200, 0, 400, 100})), 1);
    // The second one overlaps the first: only the free part beside it is taken.
    EXPECT_EQ(list.CutObstacle(band, 2, Rectangle({350, 0, 700, 100})), 0);
    const std::vector<CAFreeStretch> expected = {{0, 200, kFree}, {200, 400, 1}, {400, 700, 2}, {700, 1000, kFree}};
    EXPECT_EQ(list.Stretches(), expected);
    EXPECT_EQ(list.FreeCount(), 2);
    // An obstacle that leaves a stretch alone (no wrap interval there) cuts nothing.
    EXPECT_EQ(list.CutObstacle(band, 3, [](const CAStretchBand&, CAStretchBand&) { return false; }), 0);
    EXPECT_EQ(list.Stretches(), expected);
}

TEST(FreeStretches, VeryManyObstaclesInOneBandStayBoundedAndNeverLeaveTextOverAFrame) {
    // Narrow frames a little apart across a wide band: past the list's limit a frame takes the
    // whole free stretch it falls in.
    constexpr int32_t kFrames = 5000;
    CAFreeStretchList list;
    list.AddFullStretch(0, kFrames * 10);
    const CAStretchBand band{0, 0, kFrames * 10, 100};
    std::vector<CAStretchBand> frames;
    for (int32_t i = 0; i < kFrames; ++i) frames.push_back({i * 10 + 3, 0, i * 10 + 6, 100});
    for (int32_t i = 0; i < kFrames; ++i) list.CutObstacle(band, i, Rectangle(frames[static_cast<size_t>(i)]));
    EXPECT_LE(list.Count(), CAFreeStretchList::kMaxStretches);
    int32_t edge = 0;
    for (const CAFreeStretch& s : list.Stretches()) {
        EXPECT_EQ(s.Left, edge);  // ordered, without gaps or overlaps
        edge = s.Right;
        if (!s.IsFree()) continue;
        for (const CAStretchBand& f : frames) EXPECT_TRUE(f.Right <= s.Left || f.Left >= s.Right);
    }
    EXPECT_EQ(edge, kFrames * 10);
    // The first frames still cut as on an ordinary page.
    EXPECT_EQ(list.Stretches()[0], (CAFreeStretch{0, 3, kFree}));
    EXPECT_EQ(list.Stretches()[1], (CAFreeStretch{3, 6, 0}));
}

TEST(LineSegments, AFrameInTheMiddleGivesTextObstacleAndTextSegments) {
    CAFreeStretchList list;
    list.AddFullStretch(0, 1000);
    (void)list.CutObstacle({0, 0, 1000, 100}, 42, Rectangle({400, 0, 600, 100}));
    CALayoutLine line;
    ASSERT_EQ(SegmentsFromStretches(line, list, CALineIndents{}), 3);
    const CALineSegment& obstacle = line.Segments[1];
    EXPECT_NE(obstacle.Flags & segment_flag::kSkipped, 0u);
    EXPECT_EQ(obstacle.Cell, 42);
    EXPECT_EQ(obstacle.FrameLeft, 400);
    EXPECT_EQ(obstacle.FrameWidth, 200);
    for (const size_t i : {size_t{0}, size_t{2}}) {
        EXPECT_EQ(line.Segments[i].Flags & segment_flag::kSkipped, 0u) << i;
        EXPECT_EQ(line.Segments[i].Cell, kNone16) << i;
    }
    EXPECT_EQ(line.Segments[0].Right, 400);
    EXPECT_EQ(line.Segments[2].Left, 600);
    EXPECT_TRUE(SegmentsMatchStretches(line, list));
    // Stretches that moved sideways do not match the segments built before.
    CAFreeStretchList moved;
    moved.AddFullStretch(0, 1000);
    (void)moved.CutObstacle({0, 0, 1000, 100}, 42, Rectangle({450, 0, 650, 100}));
    EXPECT_FALSE(SegmentsMatchStretches(line, moved));
}

TEST(LineSegments, IndentsNarrowTheOuterTextSegmentsWithinTheirEdges) {
    CAFreeStretchList list;
    list.AddFullStretch(0, 1000);
    (void)list.CutObstacle({0, 0, 1000, 100}, 5, Rectangle({100, 0, 800, 100}));
    struct Case {
        int32_t head, end, base, extra;
        int32_t firstLeft, firstRight, lastLeft, lastRight;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 100, 800, 1000},
        {40, 60, 1, 0, 40, 100, 800, 940},
        // Two pitches of 20 spread by 1/10: 44; the end 100 spread over the last units inside:
        // 1000 - 100 + (89 - 99) = 890.
        {40, 100, 10, 1, 44, 100, 800, 890},
        // Without a grid the line spreads one unit over its whole length (base the length, extra
        // 1): the indents take off exactly their own width.
        {40, 100, 1000, 1, 40, 100, 800, 900},
        // Indents wider than the segments leave them empty, left on right.
        {300, 300, 1, 0, 100, 100, 800, 800},
    };
    for (const Case& c : cases) {
        CALayoutLine line;
        (void)SegmentsFromStretches(line, list, CALineIndents{c.head, c.end, c.base, c.extra});
        EXPECT_EQ(line.Segments.front().Left, c.firstLeft) << c.head;
        EXPECT_EQ(line.Segments.front().Right, c.firstRight) << c.head;
        EXPECT_EQ(line.Segments.back().Left, c.lastLeft) << c.head;
        EXPECT_EQ(line.Segments.back().Right, c.lastRight) << c.head;
        EXPECT_EQ(line.Segments[1].Left, 100) << "the obstacle keeps its edges";
    }
}

}  // namespace
}  // namespace vlk
