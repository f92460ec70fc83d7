#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "control/frames/frame_border.h"

namespace vlk {
namespace {

CFrameBorder Sample(uint8_t fineUnit) {
    CFrameBorder border;
    for (size_t i = 0; i < border.values.size(); ++i) border.values[i] = 12;
    border.backgroundPresent = 1;
    border.value66 = 12;
    border.sides69 = 0x0A;
    border.fineUnit = fineUnit;
    border.value72 = 3;
    border.value76 = 12;
    border.value80 = -1;
    return border;
}

TEST(FrameBorder, FineUnitFlagZeroScalesOnlyTheLengths) {
    std::vector<uint8_t> body;
    WriteFrameBorder(Sample(0), body);
    ASSERT_EQ(body.size(), CFrameBorder::kChunkSize);
    CFrameBorder read;
    ASSERT_TRUE(ReadFrameBorder(body, read));
    for (size_t i = 0; i < read.values.size(); ++i) EXPECT_EQ(read.values[i], (i == 5 || i == 6) ? 12 : 120) << i;
    EXPECT_EQ(read.fineUnit, 1);
    EXPECT_EQ(read.value66, 12);
    EXPECT_EQ(read.value76, 12);
    EXPECT_EQ(read.sides69, 0x0A);
    EXPECT_EQ(read.value80, -1);
}

TEST(FrameBorder, FineUnitBodiesRoundTripAndHugeOldValuesStayInRange) {
    std::vector<uint8_t> body;
    WriteFrameBorder(Sample(1), body);
    CFrameBorder read;
    ASSERT_TRUE(ReadFrameBorder(body, read));
    std::vector<uint8_t> again;
    WriteFrameBorder(read, again);
    EXPECT_EQ(again, body);

    CFrameBorder old = Sample(0);
    old.values[0] = std::numeric_limits<int32_t>::max();
    old.values[1] = std::numeric_limits<int32_t>::min();
    body.clear();
    WriteFrameBorder(old, body);
    ASSERT_TRUE(ReadFrameBorder(body, read));
    EXPECT_EQ(read.values[0], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(read.values[1], std::numeric_limits<int32_t>::min());
}

TEST(FrameBorder, BodiesOfAnotherSizeAreNotRead) {
    std::vector<uint8_t> body;
    WriteFrameBorder(Sample(0), body);
    for (const size_t size : {size_t{0}, size_t{83}, size_t{85}}) {
        body.resize(size);
        CFrameBorder border = Sample(1);
        EXPECT_FALSE(ReadFrameBorder(body, border)) << size;
        EXPECT_EQ(border.values[0], 12) << size;
    }
}

}  // namespace
}  // namespace vlk
