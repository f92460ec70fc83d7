#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "control/core/shell/undo_record_buffer.h"
#include "control/core/shell/undo_record_format.h"

namespace vlk {
namespace {

std::vector<uint8_t> Bytes(uint32_t n, uint8_t first) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

std::vector<uint8_t> ReadAll(const CUndoRecordBuffer& buffer) {
    std::vector<uint8_t> bytes(buffer.GetLength());
    EXPECT_EQ(buffer.Read(0, bytes.data(), buffer.GetLength()), buffer.GetLength());
    return bytes;
}

// Appends that fit the cache, overflow it and bypass it, then reads and removes across the
// point where the array part ends and the cached part begins.
TEST(UndoRecordBufferTest, KeepsOneStreamAcrossArrayAndCache) {
    CUndoRecordBuffer buffer;
    std::vector<uint8_t> expected;
    for (const auto& [n, first] : {std::pair<uint32_t, uint8_t>{1000, 0}, {100, 7}, {3000, 11}, {20, 99}}) {
        const std::vector<uint8_t> part = Bytes(n, first);
        ASSERT_TRUE(buffer.Append(part.data(), n));
        expected.insert(expected.end(), part.begin(), part.end());
    }
    ASSERT_EQ(buffer.GetLength(), expected.size());
    EXPECT_EQ(ReadAll(buffer), expected);

    // The last 20 bytes are cached; remove a range that starts in the array and ends in them.
    ASSERT_TRUE(buffer.Remove(4090, 20));
    expected.erase(expected.begin() + 4090, expected.begin() + 4110);
    EXPECT_EQ(ReadAll(buffer), expected);
    ASSERT_TRUE(buffer.Remove(0, 5));
    expected.erase(expected.begin(), expected.begin() + 5);
    EXPECT_EQ(ReadAll(buffer), expected);

    EXPECT_FALSE(buffer.Remove(buffer.GetLength() - 2, 3));
    buffer.Clear();
    EXPECT_TRUE(buffer.IsEmpty());
}

TEST(UndoRecordFormatTest, WritesCodeAndDataRecordsLittleEndian) {
    CUndoRecordBuffer stream;
    const uint8_t data[3] = {0xA1, 0xA2, 0xA3};
    ASSERT_TRUE(undo_format::AppendDataRecord(stream, data, 3));
    ASSERT_TRUE(undo_format::AppendCode(stream, 0x1234));
    const std::vector<uint8_t> expected = {0xF0, 0xFF, 0, 0,    19,   0, 0, 0,    0xA1, 0xA2, 0xA3, 19,
                                           0,    0,    0, 0xF0, 0xFF, 0, 0, 0x34, 0x12, 0,    0};
    EXPECT_EQ(ReadAll(stream), expected);

    undo_format::RecordExtent record;
    ASSERT_TRUE(undo_format::RecordEndingAt(stream, stream.GetLength(), record));
    EXPECT_EQ(record.code, 0x1234u);
    ASSERT_TRUE(undo_format::RecordEndingAt(stream, record.start, record));
    EXPECT_TRUE(record.IsData());
    EXPECT_EQ(record.DataLength(), 3u);
    ASSERT_TRUE(undo_format::FirstRecord(stream, record));
    EXPECT_EQ(record.size, 19u);
}

// A total length that does not fit the stream, or framing that does not match, is not a record.
TEST(UndoRecordFormatTest, RefusesTotalsThatDoNotFit) {
    const std::vector<std::vector<uint8_t>> damaged = {
        {0xF0, 0xFF, 0, 0},                                                    // marker without a total
        {0, 0, 0, 0, 0xFF, 0, 0, 0, 0xF0, 0xFF, 0, 0},                         // total beyond the start
        {0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0xF0, 0xFF, 0, 0},               // head marker missing
        {0xF0, 0xFF, 0, 0, 18, 0, 0, 0, 0xAA, 17, 0, 0, 0, 0xF0, 0xFF, 0, 0},  // totals differ
    };
    for (const std::vector<uint8_t>& bytes : damaged) {
        CUndoRecordBuffer stream;
        ASSERT_TRUE(stream.Append(bytes.data(), static_cast<uint32_t>(bytes.size())));
        undo_format::RecordExtent record;
        EXPECT_FALSE(undo_format::RecordEndingAt(stream, stream.GetLength(), record));
    }
    CUndoRecordBuffer front;
    const std::vector<uint8_t> bytes = {0xF0, 0xFF, 0, 0, 0x40, 0, 0, 0, 1, 2, 3, 4};
    ASSERT_TRUE(front.Append(bytes.data(), static_cast<uint32_t>(bytes.size())));
    undo_format::RecordExtent record;
    EXPECT_FALSE(undo_format::FirstRecord(front, record));
}

}  // namespace
}  // namespace vlk
