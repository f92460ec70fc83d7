/*
 * Pins the byte form of an id list: a big-endian 32-bit count, then that many big-endian 32-bit
 * ids. It covers a round trip, malformed bodies and the empty list.
 */
#include "control/frames/figure_layout_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlk {
namespace {

TEST(FigureLayoutInfoTest, IdsRoundTripWithEmptySlots) {
    const std::vector<int32_t> ids{7, -1, 12};
    const std::vector<uint8_t> image = EncodeFigureLayoutInfo(ids);
    // An id of -1 is stored as four FF bytes and keeps its place, so it counts towards the 3.
    EXPECT_EQ(image, (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 12}));
    std::vector<int32_t> read;
    ASSERT_TRUE(ReadFigureLayoutInfo(image, read));
    EXPECT_EQ(read, ids);
}

TEST(FigureLayoutInfoTest, CountMustMatchTheIdsThatFollow) {
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {0, 0, 0},
        {0, 0, 0, 2, 0, 0, 0, 7},              // two ids promised, one there
        {0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 8},  // one promised, two there
        {0, 0, 0, 1, 0, 0, 0},                 // a broken id
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1},  // a count no data backs
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        // Starts with a 5 to show that a refused body leaves the caller's ids alone.
        std::vector<int32_t> ids{5};
        EXPECT_FALSE(ReadFigureLayoutInfo(bad[i], ids)) << "case " << i;
        EXPECT_EQ(ids, std::vector<int32_t>{5}) << "case " << i;
    }
    std::vector<int32_t> ids{5};
    // A count of zero is a valid body, and reading it clears the 5.
    EXPECT_TRUE(ReadFigureLayoutInfo(std::vector<uint8_t>{0, 0, 0, 0}, ids));
    EXPECT_TRUE(ids.empty());
}

}  // namespace
}  // namespace vlk
