/*
 * Checks how record stream and frame storage names are built: a fixed prefix, then the numbers as
 * upper-case hexadecimal digits of fixed width, zero-padded.
 */
#include "control/records/record_stream_name.h"
#include "control/records/frame_storage_name.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

TEST(RecordStreamName, NamesEachKindWithItsNumbers) {
    // The digits after the prefix split 4-4-4-1: 0000 000D 0001 1. The first number that OfKind
    // picks depends on the kind: 0 for 0x0D, 1 for 0x10 and 0x2A.
    EXPECT_EQ(BuildRecordStreamName(RecordStreamId::OfKind(0x0D)), "VLSG_0000000D00011");
    EXPECT_EQ(BuildRecordStreamName(RecordStreamId::OfKind(0x10)), "VLSG_0001001000011");
    EXPECT_EQ(BuildRecordStreamName(RecordStreamId::OfKind(0x2A)), "VLSG_0001002A00011");
    // Only the low four bits of d show.
    EXPECT_EQ(BuildRecordStreamName(RecordStreamId{0xABC, 0xFFFF, 0, 0x1F}), "VLSG_0ABCFFFF0000F");
    // A kind wider than 16 bits keeps its low four digits.
    const uint32_t wideKind = 0x12345;
    EXPECT_EQ(BuildRecordStreamName(RecordStreamId{1, static_cast<uint16_t>(wideKind), 1, 1}), "VLSG_0001234500011");
}

TEST(RecordStreamName, FrameSubStoragesHaveFourUpperCaseDigits) {
    const struct {
        uint16_t number;
        const char* name;
    } cases[] = {{0x00AB, "VLFM_00AB"}, {0, "VLFM_0000"}, {0xFFFF, "VLFM_FFFF"}, {0x1C0D, "VLFM_1C0D"}};
    for (const auto& entry : cases) {
        EXPECT_EQ(MakeFrameStorageName(entry.number), entry.name) << entry.number;
    }
}

}  // namespace
}  // namespace vlk
