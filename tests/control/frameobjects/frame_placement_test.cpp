// The arithmetic of a frame's place: alignment and offset to a rectangle and back.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/frameobjects/frame_placement.h"

namespace vlk::testing {
namespace {

using namespace frame_placement;

struct AlignCase {
    int32_t offset, start, end, size;
    int16_t alignment;
    int32_t inRect, inSpan;
};

TEST(FramePlacementTest, AlignsByCodeWithHalvingTowardMinusInfinity) {
    const AlignCase cases[] = {
        {0, 0, 200, 101, kCentre, 50, 50},            // both halves shifted: 100 - 50
        {7, 0, 200, 101, kCentre, 50, 50},            // a centred frame ignores its offset
        {0, 0, -3, 0, kCentre, -2, -2},               // an odd negative span rounds down
        {0, 0, 0, -3, kCentre, 2, 2},                 // so does an odd negative size
        {30, 100, 400, 50, kStart, 130, 30},          // from the start edge
        {30, 100, 400, 50, kEnd, 320, 220},           // back from the end edge
        {30, 100, 400, 50, 7, 130, 30},               // an unknown code counts as the start
        {INT32_MAX, INT32_MAX, 0, 0, kStart, INT32_MAX, INT32_MAX},  // held, not wrapped
        {INT32_MAX, 0, INT32_MIN, INT32_MAX, kEnd, INT32_MIN, INT32_MIN},
    };
    for (const AlignCase& c : cases) {
        EXPECT_EQ(AlignInRect(c.offset, c.start, c.end, c.size, c.alignment), c.inRect)
            << c.offset << " " << c.start << " " << c.end << " " << c.size << " " << c.alignment;
        EXPECT_EQ(AlignInSpan(c.offset, c.start, c.end, c.size, c.alignment), c.inSpan)
            << c.offset << " " << c.start << " " << c.end << " " << c.size << " " << c.alignment;
    }
}

TEST(FramePlacementTest, PlacesInRectAndMeasuresTheOffsetsBack) {
    const CALayoutRect container{1000, 2000, 9000, 12000};
    struct Case {
        CPlacement placement;
        CALayoutRect rect;
        COffsets stored;  // what the rectangle gives back with the same alignments
    } cases[] = {
        {{300, 200, 40, 50, kStart, kStart}, {1040, 2050, 1340, 2250}, {40, 50}},
        {{300, 200, 40, 50, kEnd, kEnd}, {8660, 11750, 8960, 11950}, {40, 50}},
        {{301, 200, 40, 50, kCentre, kStart}, {4850, 2050, 5151, 2250}, {0, 50}},  // a centred offset is 0
    };
    for (const Case& c : cases) {
        const CALayoutRect rect = PlaceInRect(container, c.placement);
        EXPECT_EQ(rect, c.rect);
        const COffsets back = OffsetsFromRect(rect, container, c.placement.HAlign, c.placement.VAlign);
        EXPECT_EQ(back.First, c.stored.First);
        EXPECT_EQ(back.Second, c.stored.Second);
    }
    EXPECT_EQ(PlaceAtPoint(INT32_MAX - 5, 0, 10, 10), (CALayoutRect{INT32_MAX - 5, 0, INT32_MAX, 10}));
}

TEST(FramePlacementTest, ClampsIntoTheAreaWithTheTopLeftCornerWinning) {
    struct Case {
        CALayoutRect rect;
        CALayoutRect clamped;
    } cases[] = {
        {{10, 10, 50, 50}, {10, 10, 50, 50}},             // inside: unchanged
        {{80, 90, 120, 130}, {60, 60, 100, 100}},         // back from the far edges
        {{-20, -5, 20, 35}, {0, 0, 40, 40}},              // forward from the near edges
        {{30, 30, 180, 60}, {0, 30, 150, 60}},            // wider than the area: left at 0, runs past
        {{INT32_MIN, 0, INT32_MAX, 10}, {0, 0, INT32_MAX, 10}},  // hostile extents stay held
    };
    for (const Case& c : cases) EXPECT_EQ(ClampIntoArea(c.rect, 100, 100), c.clamped);
}

TEST(FramePlacementTest, MeasuresOffsetsAgainstTheAnchorLine) {
    const CALayoutRect container{0, 0, 1000, 2000};
    struct Case {
        CALayoutRect frame;
        int32_t across, along;
        int16_t alignment;
        bool vertical;
        COffsets offsets;
    } cases[] = {
        {{100, 500, 300, 700}, 0, 400, kStart, false, {100, 100}},   // below its line
        {{100, 300, 300, 500}, 0, 400, kStart, false, {100, 300}},   // above it: from the top
        {{100, 500, 300, 700}, 0, 400, kEnd, false, {700, 100}},
        {{100, 500, 300, 700}, 800, 0, kStart, true, {500, 500}},    // left of its line
        {{100, 500, 900, 700}, 800, 0, kEnd, true, {1300, 100}},     // right of it: from the right
    };
    for (const Case& c : cases) {
        const COffsets offsets = OffsetsFromRectAndLine(c.frame, container, c.across, c.along, c.alignment, c.vertical);
        EXPECT_EQ(offsets.First, c.offsets.First);
        EXPECT_EQ(offsets.Second, c.offsets.Second);
    }
}

}  // namespace
}  // namespace vlk::testing
