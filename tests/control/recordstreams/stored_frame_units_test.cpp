/*
 * Checks the arithmetic between stored and internal units and the tables that map stored placement
 * and kind bytes to frame properties. The functions are called directly with plain values and
 * share no state.
 */
#include "control/recordstreams/stored_frame_units.h"

#include <gtest/gtest.h>

#include "control/frames/doc_frame.h"

namespace vlk {
namespace {

TEST(StoredFrameUnits, LengthsConvertByTwoAndAHalf) {
    EXPECT_EQ(StoredToInternalLength(10), 25);
    EXPECT_EQ(InternalToStoredLength(25), 10);
    // 24 / 2.5 is 9.6, and the fraction is dropped.
    EXPECT_EQ(InternalToStoredLength(24), 9);
    EXPECT_EQ(CellsToPosition(4, 100, 1, 4), 500);
    EXPECT_EQ(CellsToPosition(4, 100, 1, 0), 400);
    // A length equal to the line's is cut to two units less, while 999 is already below 1000 and
    // stays.
    EXPECT_EQ(CapToLineBox(1000, 1000), 998);
    EXPECT_EQ(CapToLineBox(999, 1000), 999);
}

TEST(StoredFrameUnits, DecorationValuesRoundAwayFromZeroBelowTheDivisor) {
    struct Case {
        int32_t value;
        int32_t divisor;
        int32_t stored;
    };
    // Halves round away from zero: 74 / 50 gives 1 and 75 / 50 gives 2. A nonzero value never
    // becomes 0, so 1 / 50 is still 1. INT32_MIN has no positive counterpart in 32 bits.
    for (const Case c : {Case{0, 50, 0}, Case{-24, 50, -1}, Case{1, 50, 1}, Case{74, 50, 1}, Case{75, 50, 2},
                         Case{-75, 50, -2}, Case{9, 10, 1}, Case{15, 10, 2}, Case{INT32_MIN, 50, -42949673}}) {
        EXPECT_EQ(DecorationValueToStored(c.value, c.divisor), c.stored) << c.value << " / " << c.divisor;
    }
}

TEST(StoredFrameUnits, PlacementByteSetsTheFrameProperties) {
    const PlacementProperties inLine = PlacementPropertiesOf(1);
    EXPECT_EQ(inLine.frameType, 1);
    EXPECT_EQ(inLine.horizontalAlignment, 2);
    EXPECT_EQ(inLine.textAlignment, 2);
    const PlacementProperties around = PlacementPropertiesOf(4);
    EXPECT_EQ(around.frameType, 0);
    EXPECT_FALSE(around.horizontalAlignment.has_value());
    EXPECT_FALSE(around.textAlignment.has_value());
    // An unknown placement leaves the optional unset instead of 0, because 0 is a real frame type,
    // as placement 4 shows.
    const PlacementProperties other = PlacementPropertiesOf(9);
    EXPECT_FALSE(other.frameType.has_value());

    EXPECT_EQ(FrameKindOfStoredKind(0), CDocFrame::kLayoutBox);
    EXPECT_EQ(FrameKindOfStoredKind(2), CDocFrame::kEmbeddedObject);
    EXPECT_EQ(FrameKindOfStoredKind(4), CDocFrame::kMergeField);
    EXPECT_FALSE(FrameKindOfStoredKind(5).has_value());
}

}  // namespace
}  // namespace vlk
