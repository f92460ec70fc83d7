/*
 * Builds transfer records by hand, writes them as a block into a byte stream in memory and reads
 * them back. Written supplies the bytes, which the tests compare directly, feed to ReadHeader and
 * ReadRecord in the order they were written, or cut short. The writer puts a two-byte kind word
 * ahead of the header and the reading side starts after it, so the tests skip two bytes before
 * reading.
 */
#include <gtest/gtest.h>

#include <vector>

#include "control/keisen/keisen_segment_block.h"
#include "control/textstore/buf_stream_reader.h"
#include "control/textstore/buf_stream_writer.h"
#include "tests/control/textstore/persistence/byte_stream.h"

namespace vlk {
namespace {

using test::ByteStream;

// The values show up mistakes in byte order, sign and width: 0x01020304 has four different bytes,
// -2, -5 and -3 must stay negative, and 0xFFFE must stay a positive 16-bit x.
KeisenTransferRecord Diagonal() {
    KeisenTransferRecord record;
    record.TextId = 7;
    record.StartPos = 0x01020304;
    record.EndPos = -2;
    record.StartSide = 1;
    record.EndSide = 2;
    record.StartX = 0xFFFE;
    record.EndX = 9;
    record.Kind = KeisenTransferRecord::kDiagonal;
    record.TipOffset = -5;
    record.Shape = 3;
    record.Mark = 1;
    record.EndMark = 1;  // the end arrow: only the low byte travels for a diagonal
    record.LineStyle = -3;
    record.LineColor = 0x00112233;
    record.BackColor = 0x44;
    return record;
}

// Both bytes of EndMark are set because a brace carries the whole value, which makes its record
// one byte longer than a diagonal's.
KeisenTransferRecord Brace() {
    KeisenTransferRecord record = Diagonal();
    record.Kind = KeisenTransferRecord::kBrace;
    record.Mark = KeisenTransferRecord::kFreeTipBrace;
    record.EndMark = 0x0102;
    return record;
}

std::vector<uint8_t> Written(const std::vector<KeisenTransferRecord>& records) {
    ByteStream stream;
    CBufStreamWriter writer(&stream);
    keisen_block::WriteHeader(writer, static_cast<uint32_t>(records.size()));
    for (const KeisenTransferRecord& record : records) keisen_block::WriteRecord(writer, record);
    writer.Detach();
    return stream.bytes;
}

// Big-endian header, then a 29-byte diagonal and a 30-byte brace that read back whole, with the
// id of the text being read.
TEST(KeisenSegmentBlockTest, RecordsAreBigEndianAndSizedByKind) {
    const std::vector<uint8_t> bytes = Written({Diagonal(), Brace()});
    ASSERT_EQ(bytes.size(), 2u + keisen_block::kHeaderBytes + 29u + 30u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{0, 1, 0, 0, 0, 2, 0, 36}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<uint8_t>{1, 2, 3, 4}));

    ByteStream stream(std::vector<uint8_t>(bytes.begin() + 2, bytes.end()));
    CBufStreamReader reader(&stream);
    uint32_t count = 0;
    ASSERT_TRUE(keisen_block::ReadHeader(reader, count));
    ASSERT_EQ(count, 2u);
    KeisenTransferRecord diagonal;
    KeisenTransferRecord brace;
    // The text id is not in the bytes: the records were built with 7 and take the 9 passed here.
    ASSERT_TRUE(keisen_block::ReadRecord(reader, 9, diagonal));
    ASSERT_TRUE(keisen_block::ReadRecord(reader, 9, brace));
    KeisenTransferRecord expected = Diagonal();
    expected.TextId = 9;
    EXPECT_EQ(diagonal, expected);
    expected = Brace();
    expected.TextId = 9;
    EXPECT_EQ(brace, expected);
    // No byte may be left over, so the two reads consumed exactly 29 and 30 bytes.
    EXPECT_EQ(reader.ReadBytes(&count, 1), 0u);
}

// Every truncation of a block fails the read of the header or of the record it cuts.
TEST(KeisenSegmentBlockTest, TruncatedBlocksFailTheRead) {
    const std::vector<uint8_t> bytes = Written({Brace()});
    // Sizes run from 2, nothing after the kind word, to one byte short of the whole; from 8 on the
    // header reads and the record must fail.
    for (size_t size = 2; size < bytes.size(); ++size) {
        ByteStream stream(std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + static_cast<std::ptrdiff_t>(size)));
        CBufStreamReader reader(&stream);
        uint32_t count = 0;
        KeisenTransferRecord record;
        EXPECT_FALSE(keisen_block::ReadHeader(reader, count) && keisen_block::ReadRecord(reader, 0, record)) << size;
    }
}

TEST(KeisenSegmentBlockTest, CountMustFitTheBytesLeft) {
    EXPECT_TRUE(keisen_block::CountFits(0, 0));
    EXPECT_TRUE(keisen_block::CountFits(2, 58));
    EXPECT_FALSE(keisen_block::CountFits(2, 57));
    // A product kept in 32 bits would wrap to 0xFFFFFFE3 and seem to fit.
    EXPECT_FALSE(keisen_block::CountFits(0xFFFFFFFFu, 0xFFFFFFFFu));
}

}  // namespace
}  // namespace vlk
