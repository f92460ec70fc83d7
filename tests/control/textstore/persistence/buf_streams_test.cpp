/*
 * Checks the buffered stream reader and writer and the in-memory record buffer, all of which store
 * values most significant byte first. The reader and writer move data through a 256-byte buffer,
 * so the sizes here are picked to cross its edge. They raise CArchiveException when a fixed value
 * or a write cannot be completed, whereas counted reads return what they got. The record buffer
 * reports failure through its return value instead, and shares one cursor between puts and gets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "control/textstore/byte_record_buffer.h"
#include "control/textstore/wide_string.h"
#include "platform/base/exceptions.h"
#include "tests/control/textstore/persistence/byte_stream.h"

namespace vlk {
namespace {

using test::ByteStream;

// Byte i holds i modulo 256, so the values start again at 0 from byte 256.
std::vector<uint8_t> Counting(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

TEST(BufStreamReaderTest, ValueStraddlingTheBufferEndIsCompletedFromTheNextRefill) {
    // The first refill takes 256 bytes. After 254 are skipped, FE FF remain, and the 32-bit value
    // needs 00 01 from the second refill. The last two bytes then give 0x0203.
    ByteStream stream(Counting(260));
    CBufStreamReader reader(&stream);
    uint8_t skipped[254];
    ASSERT_EQ(reader.ReadBytes(skipped, sizeof skipped), sizeof skipped);
    EXPECT_EQ(reader.BufferedBytes(), 2u);
    EXPECT_EQ(reader.ReadU32(), 0xFEFF0001u);
    EXPECT_EQ(reader.ReadU16(), 0x0203u);
}

TEST(BufStreamReaderTest, CountedReadsStopShortAtTheEnd) {
    // Seven bytes make three whole units; the odd 0x7F at the end must not count as a fourth.
    ByteStream stream({0x30, 0x42, 0x30, 0x44, 0x00, 0x41, 0x7F});
    CBufStreamReader reader(&stream);
    char16_t units[10] = {};
    EXPECT_EQ(reader.ReadChars(units, 10), 3u);
    EXPECT_EQ(units[0], u'\u3042');
    EXPECT_EQ(units[2], u'A');
}

TEST(BufStreamReaderTest, FixedValueAtTheEndRaisesAndEmptiesTheBuffer) {
    ByteStream stream({0x12});
    CBufStreamReader reader(&stream);
    EXPECT_THROW(reader.ReadU16(), plat::CArchiveException);
    EXPECT_EQ(reader.BufferedBytes(), 0u);
}

TEST(BufStreamReaderTest, CountedStringGrowsOnlyWithTheUnitsThatArrive) {
    // A count of four thousand million units over a stream of two units.
    ByteStream damaged({0xF0, 0x00, 0x00, 0x00, 0x00, 0x41, 0x00, 0x42});
    CBufStreamReader reader(&damaged);
    CWString name;
    EXPECT_THROW(reader.ReadCountedString(name), plat::CArchiveException);
    // Room reserved from the count up front would go far beyond this bound, so growth has to
    // follow the units really read.
    EXPECT_LE(name.GetCapacity(), 256);

    ByteStream whole({0x00, 0x00, 0x00, 0x02, 0x00, 0x41, 0x00, 0x42});
    CBufStreamReader again(&whole);
    // Reads into the string that the failed read used, so anything left there must be replaced,
    // not added to.
    again.ReadCountedString(name);
    EXPECT_EQ(name.View(), u"AB");
}

TEST(BufStreamReaderTest, StringWithoutTerminatorInTheBufferRaises) {
    // The terminator is the fourth unit, but the array takes three, so its presence in the stream
    // does not help.
    ByteStream stream({0x00, 0x41, 0x00, 0x42, 0x00, 0x43, 0x00, 0x00});
    char16_t units[3] = {};
    CBufStreamReader reader(&stream);
    EXPECT_THROW(reader.ReadSz(units, 3), plat::CArchiveException);
    ByteStream fits({0x00, 0x41, 0x00, 0x00});
    CBufStreamReader second(&fits);
    second.ReadSz(units, 3);
    EXPECT_EQ(units[0], u'A');
    EXPECT_EQ(units[1], 0);
}

TEST(BufStreamWriterTest, WritesWholeBuffersAndKeepsTheRestUntilDetach) {
    ByteStream stream;
    CBufStreamWriter writer(&stream);
    const std::vector<uint8_t> bytes = Counting(300);
    EXPECT_EQ(writer.WriteBytes(bytes.data(), 300), 300u);
    // Of 300 bytes, 256 leave in one write and 44 stay pending; only Detach sends those.
    EXPECT_EQ(stream.writes, std::vector<uint32_t>{256});
    EXPECT_EQ(writer.PendingBytes(), 44u);
    writer.Detach();
    EXPECT_EQ(stream.bytes, bytes);
}

TEST(BufStreamWriterTest, ValuesGoMostSignificantByteFirst) {
    ByteStream stream;
    CBufStreamWriter writer(&stream);
    writer.WriteU32(0x54657874).WriteU16(0x0102).WriteByte(0xFF);
    // A counted string is a 32-bit count of units, not bytes, followed by the units: 0, 0, 0, 1,
    // then 0x30, 0x42.
    writer.WriteCountedString(u"\u3042");
    writer.Detach();
    EXPECT_EQ(stream.bytes,
              (std::vector<uint8_t>{0x54, 0x65, 0x78, 0x74, 0x01, 0x02, 0xFF, 0, 0, 0, 1, 0x30, 0x42}));
}

TEST(BufStreamWriterTest, ShortSinkRaisesAndEmptiesTheBuffer) {
    ByteStream stream;
    // The sink takes 100 of the first 256 bytes and still returns S_OK, so the writer has to
    // compare the byte count to notice the failure.
    stream.capacity = 100;
    CBufStreamWriter writer(&stream);
    const std::vector<uint8_t> bytes = Counting(300);
    // raises before a count comes back
    EXPECT_THROW(static_cast<void>(writer.WriteBytes(bytes.data(), 300)), plat::CArchiveException);
    EXPECT_EQ(writer.PendingBytes(), 0u);
}

class ByteRecordBufferTest : public ::testing::Test {
protected:
    // An ASSERT macro returns from the function, which a constructor does not allow, hence EXPECT
    // here.
    ByteRecordBufferTest() { EXPECT_TRUE(buffer.Create()); }

    std::vector<uint8_t> Bytes() {
        ByteStream stream;
        EXPECT_EQ(buffer.WriteToStream(&stream, false), buffer.GetSize());
        return stream.bytes;
    }

    CByteRecordBuffer buffer;
};

TEST_F(ByteRecordBufferTest, LengthIsPatchedBehindTheVersionWords) {
    EXPECT_TRUE(buffer.PutU16Pair(1, 1));
    EXPECT_TRUE(buffer.PutU32(0));
    const uint16_t body[] = {0xA1A2, 0xB1B2, 0xC1C2};
    EXPECT_TRUE(buffer.PutU16s(body, 3));
    // Two version words (4 bytes), the length word itself (4) and three body words (6) make 14.
    // The length is known only after the body is put, so a 0 holds its place at offset 4 until the
    // patch.
    const uint32_t total = 14;
    ASSERT_TRUE(buffer.PatchU32s(4, &total, 1));
    EXPECT_EQ(buffer.GetSize(), 14u);
    // The patch leaves the cursor at the end, so later puts would still append.
    EXPECT_EQ(buffer.GetCursor(), 14u);
    EXPECT_EQ(Bytes(), (std::vector<uint8_t>{0, 1, 0, 1, 0, 0, 0, 14, 0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2}));

    // A patch overwrites existing bytes only: offset 15 is past the size, and offset 14 is the
    // end, where no byte is left.
    EXPECT_FALSE(buffer.PatchU32s(15, &total, 1));
    EXPECT_FALSE(buffer.PatchU32s(14, &total, 1));
    EXPECT_EQ(buffer.GetSize(), 14u);
}

TEST_F(ByteRecordBufferTest, APatchRunningPastTheSizeChangesNothing) {
    const uint16_t body[] = {0xA1A2, 0xB1B2, 0xC1C2};
    EXPECT_TRUE(buffer.PutU16s(body, 3));
    const uint32_t value = 0x01020304;
    // Offset 4 is inside the six bytes, but four more would reach 8. The patch is refused as a
    // whole, so C1 C2 survive.
    EXPECT_FALSE(buffer.PatchU32s(4, &value, 1));
    EXPECT_EQ(Bytes(), (std::vector<uint8_t>{0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2}));
}

TEST_F(ByteRecordBufferTest, GetsReadBackAndAShortGetKeepsTheCursor) {
    EXPECT_TRUE(buffer.PutU16U32(0x1234, 0x56789ABC));
    EXPECT_TRUE(buffer.PutByte(7));
    // Puts left the cursor at 7, the end, so it has to go back before the gets.
    buffer.SetCursor(0);
    uint16_t first = 0;
    uint32_t second = 0;
    uint8_t last = 0;
    ASSERT_TRUE(buffer.GetU16U32(first, second));
    ASSERT_TRUE(buffer.GetByte(last));
    EXPECT_EQ(first, 0x1234);
    EXPECT_EQ(second, 0x56789ABCu);
    EXPECT_EQ(last, 7);

    // Three bytes remain from offset 4, one too few for a 32-bit value.
    buffer.SetCursor(4);
    EXPECT_FALSE(buffer.GetU32(second));
    EXPECT_EQ(buffer.GetCursor(), 4u);
}

TEST_F(ByteRecordBufferTest, ReadFromAShortStreamLeavesTheBufferEmpty) {
    ByteStream stream(Counting(60));
    // The 60 bytes that did arrive are dropped rather than kept as a partial record.
    EXPECT_EQ(buffer.ReadFromStream(&stream, 100), 0u);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_TRUE(Bytes().empty());

    ByteStream whole(Counting(60));
    EXPECT_EQ(buffer.ReadFromStream(&whole, 60), 60u);
    EXPECT_EQ(Bytes(), Counting(60));
}

TEST(ByteRecordBufferNoArrayTest, EveryOperationFailsWithoutAnArray) {
    // Create is not called here, unlike in the fixture.
    CByteRecordBuffer buffer;
    uint16_t value = 0;
    EXPECT_FALSE(buffer.PutU16(1));
    EXPECT_FALSE(buffer.GetU16(value));
    ByteStream stream;
    EXPECT_EQ(buffer.WriteToStream(&stream, true), 0u);
}

}  // namespace
}  // namespace vlk
