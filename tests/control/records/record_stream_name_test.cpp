#include "control/records/record_stream_name.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

TEST(RecordStreamName, NamesEachKindWithItsNumbers) {
    EXPECT_EQ(BuildRecordStreamName(RecordStreamId::OfKind(0x0D)), "VLSG_0000000D00011");
    EXPECT_EQ(BuildRecordStreamName(RecordStreamId::OfKind(0x10)), "VLSG_0001001000011");
    EXPECT_EQ(BuildRecordStreamName(RecordStreamId::OfKind(0x2A)), "VLSG_0001002A00011");
    // Only the low four bits of d show.
    EXPECT_EQ(BuildRecordStreamName(RecordStreamId{0xABC, 0xFFFF, 0, 0x1F}), "VLSG_0ABCFFFF0000F");
}

}  // namespace
}  // namespace vlk
