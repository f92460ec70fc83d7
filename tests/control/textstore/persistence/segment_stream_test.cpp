/*
 * Writes segments into an in-memory stream through CSegmentStream, attaches the stream again and
 * checks contents, block lists and sizes; a separate test covers CSegmentHash. Attach takes false
 * to start a new stream and true to open a stored one, and mode 0 is read-only. Detach(true) has
 * to come before the stream is inspected or attached again, because it completes the header and
 * the table. The damage tests overwrite one word of a good stream and expect Attach to refuse it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/util/byte_order.h"
#include "control/textstore/segment_hash.h"
#include "control/textstore/segment_stream.h"
#include "tests/control/textstore/persistence/byte_stream.h"

namespace vlk {
namespace {

using test::ByteStream;

// Bytes step by 7 and wrap at 256: seed 1 gives 1, 8, 15. Two different seeds differ at each
// index, so one segment's bytes cannot pass for another's.
std::vector<uint8_t> Filled(size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// Creates, writes and ends in that order. An identifier that already exists is rewritten, which
// the shrinking test relies on. A failed ASSERT leaves only this helper, not the calling test.
void WriteSegment(CSegmentStream& segments, uint32_t id, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(segments.CreateSegment(id));
    ASSERT_EQ(segments.Write(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    ASSERT_TRUE(segments.EndSegment());
}

// Returns an empty vector both for a segment that cannot be opened and for one of no bytes. It
// uses EXPECT because the ASSERT macros need a function returning void.
std::vector<uint8_t> ReadSegment(CSegmentStream& segments, uint32_t id) {
    if (!segments.OpenSegment(id)) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(segments.GetSegmentSize()));
    EXPECT_EQ(segments.Read(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    segments.EndSegment();
    return bytes;
}

class SegmentStreamTest : public ::testing::Test {
protected:
    // Segments 0, 1 and 3, then segment 1 deleted: its blocks stand free between the others.
    void WriteThreeWithAGap() {
        CSegmentStream segments;
        ASSERT_TRUE(segments.Attach(&stream, false, CSegmentStream::kWriteMode));
        // At 256 bytes a block the four segments take 2, 4, 3 and 1 blocks, so deleting segment 1
        // opens a gap of four ahead of the later segments.
        WriteSegment(segments, 0, Filled(300, 1));
        WriteSegment(segments, 1, Filled(1000, 2));
        WriteSegment(segments, 3, Filled(700, 3));
        WriteSegment(segments, 2, Filled(10, 4));
        ASSERT_TRUE(segments.DeleteSegment(1));
        ASSERT_TRUE(segments.Detach(true));
    }

    ByteStream stream;
};

// The hash of a segment's bytes does not depend on the pieces they come in, and tells bytes
// apart, a trailing zero byte and a changed last byte included.
TEST(SegmentHashTest, TheSameBytesGiveTheSameHashWhateverThePieces) {
    const std::vector<uint8_t> bytes = Filled(1000, 3);
    CSegmentHash whole;
    whole.Add(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // 8 and 500 divide 1000 evenly; 3, 7 and 9 leave a last piece of 1, 6 and 1 bytes, which the
    // std::min below cuts to size.
    for (const uint32_t piece : {1u, 3u, 7u, 8u, 9u, 500u}) {
        CSegmentHash pieces;
        for (uint32_t at = 0; at < bytes.size(); at += piece) {
            pieces.Add(bytes.data() + at, std::min<uint32_t>(piece, static_cast<uint32_t>(bytes.size()) - at));
        }
        EXPECT_EQ(pieces.Value(), whole.Value()) << piece;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    std::vector<uint8_t> changed = bytes;
    changed.back() ^= 1;
    for (const std::vector<uint8_t>* other : {&longer, &changed}) {
        CSegmentHash hash;
        hash.Add(other->data(), static_cast<uint32_t>(other->size()));
        EXPECT_NE(hash.Value(), whole.Value());
    }
}

TEST_F(SegmentStreamTest, SegmentsAndFreeBlocksReadBack) {
    CSegmentStream writer;
    ASSERT_TRUE(writer.Attach(&stream, false, CSegmentStream::kWriteMode));
    WriteSegment(writer, 0, Filled(300, 1));
    WriteSegment(writer, 1, Filled(1000, 2));
    WriteSegment(writer, 3, Filled(700, 3));
    WriteSegment(writer, 2, Filled(10, 4));
    ASSERT_TRUE(writer.DeleteSegment(1));
    // Taken while the writer is still attached, to be compared with what the reader rebuilds from
    // the stored table.
    const std::vector<uint32_t> blocksOf3 = writer.GetSegmentBlocks(3);
    const std::vector<uint32_t> freeBlocks = writer.GetFreeBlocks();
    const uint32_t blockCount = writer.GetBlockCount();
    ASSERT_TRUE(writer.Detach(true));
    // The header holds big-endian words: the tag at byte 0 and the block size at byte 12.
    EXPECT_EQ(plat::LoadBig<uint32_t>(stream.bytes.data()), plat::FourCharTag("Ssmg"));
    EXPECT_EQ(plat::LoadBig<uint32_t>(stream.bytes.data() + 12), 256u);
    EXPECT_FALSE(freeBlocks.empty());

    CSegmentStream reader;
    ASSERT_TRUE(reader.Attach(&stream, true, 0));
    EXPECT_EQ(reader.GetSegmentCount(), 3u);
    EXPECT_FALSE(reader.HasSegment(1));
    EXPECT_EQ(reader.GetBlockCount(), blockCount);
    EXPECT_EQ(reader.GetSegmentBlocks(3), blocksOf3);
    EXPECT_EQ(reader.GetFreeBlocks(), freeBlocks);
    EXPECT_EQ(ReadSegment(reader, 0), Filled(300, 1));
    EXPECT_EQ(ReadSegment(reader, 3), Filled(700, 3));
    EXPECT_EQ(ReadSegment(reader, 2), Filled(10, 4));
    // Attached with mode 0, the stream refuses new segments.
    EXPECT_FALSE(reader.CreateSegment(5));
}

TEST_F(SegmentStreamTest, ShorterRewriteOfTheLastSegmentShrinksAndTruncatesTheStream) {
    CSegmentStream segments;
    ASSERT_TRUE(segments.Attach(&stream, false, CSegmentStream::kWriteMode));
    WriteSegment(segments, 0, Filled(256, 1));
    // 2000 bytes need eight blocks and the later 300 bytes need two. Segment 2 is written last, so
    // the blocks it gives up lie at the end of the area.
    WriteSegment(segments, 2, Filled(2000, 2));
    const uint32_t blocksBefore = segments.GetBlockCount();
    ASSERT_TRUE(segments.Detach(true));
    const size_t sizeBefore = stream.bytes.size();

    ASSERT_TRUE(segments.Attach(&stream, true, CSegmentStream::kWriteMode));
    WriteSegment(segments, 2, Filled(300, 5));
    EXPECT_EQ(segments.GetSegmentBlocks(2).size(), 2u);
    EXPECT_LT(segments.GetBlockCount(), blocksBefore);
    // Blocks released at the end are cut off, not kept as free ones; the stream itself is shorter
    // after Detach.
    EXPECT_TRUE(segments.GetFreeBlocks().empty());
    ASSERT_TRUE(segments.Detach(true));
    EXPECT_LT(stream.bytes.size(), sizeBefore);

    ASSERT_TRUE(segments.Attach(&stream, true, 0));
    EXPECT_EQ(ReadSegment(segments, 2), Filled(300, 5));
    EXPECT_EQ(ReadSegment(segments, 0), Filled(256, 1));
}

TEST_F(SegmentStreamTest, NewSegmentTakesTheFirstGapAndFreedBlocksAreReused) {
    WriteThreeWithAGap();
    CSegmentStream segments;
    ASSERT_TRUE(segments.Attach(&stream, true, CSegmentStream::kWriteMode));
    const std::vector<uint32_t> freeBlocks = segments.GetFreeBlocks();
    // Identifiers 1 and 2 are now both unused, and CreateNewSegment must return the lower one
    // first. The free list was read before this delete, and its first entry is still the lowest
    // free block.
    ASSERT_TRUE(segments.DeleteSegment(2));
    uint32_t id = 0;
    ASSERT_TRUE(segments.CreateNewSegment(id));
    EXPECT_EQ(id, 1u);
    const std::vector<uint8_t> bytes = Filled(500, 9);
    ASSERT_EQ(segments.Write(bytes.data(), 500), 500u);
    ASSERT_TRUE(segments.EndSegment());
    // The lowest free blocks go first.
    EXPECT_EQ(segments.GetSegmentBlocks(1)[0], freeBlocks[0]);
    ASSERT_TRUE(segments.CreateNewSegment(id));
    EXPECT_EQ(id, 2u);
    // Ending a segment without a write is accepted and leaves it empty.
    ASSERT_TRUE(segments.EndSegment());
    // Segment 3 lies beyond the refilled gap, so its bytes show that the reuse overwrote none of
    // its blocks.
    EXPECT_EQ(ReadSegment(segments, 3), Filled(700, 3));
    EXPECT_EQ(ReadSegment(segments, 1), bytes);
}

// Damaged headers and tables: each must fail the attach before anything is allocated for it.
struct DamagedSegmentTable {
    const char* what;
    size_t offset;  // of a 32-bit word counted from the table start (or the header when negative)
    // Chooses where the word offset counts from: true for the start of the stream, false for the
    // start of the table behind the blocks.
    bool inHeader;
    uint32_t value;
};

class SegmentStreamDamageTest : public ::testing::TestWithParam<DamagedSegmentTable> {};

TEST_P(SegmentStreamDamageTest, AttachFails) {
    ByteStream stream;
    {
        CSegmentStream segments;
        ASSERT_TRUE(segments.Attach(&stream, false, CSegmentStream::kWriteMode));
        WriteSegment(segments, 0, Filled(600, 1));
        WriteSegment(segments, 1, Filled(100, 2));
        ASSERT_TRUE(segments.Detach(true));
    }
    const uint32_t blockCount = plat::LoadBig<uint32_t>(stream.bytes.data() + 16);
    // The table follows the 20 header bytes and the block area; with four blocks it starts at 20 +
    // 4 * 256 = 1044.
    const size_t tableStart = 20 + size_t{256} * blockCount;
    const DamagedSegmentTable& damage = GetParam();
    plat::StoreBig(stream.bytes.data() + (damage.inHeader ? 0 : tableStart) + 4 * damage.offset, damage.value);
    CSegmentStream segments;
    EXPECT_FALSE(segments.Attach(&stream, true, 0)) << damage.what;
    EXPECT_FALSE(segments.IsAttached());
}

// Segment 0 has 600 bytes and so three blocks. Its table entry holds the blocks in use in word 3,
// the number listed in word 4 and the block numbers in words 5 to 7, so word 8 is the identifier
// of the next entry. Writing 0 there repeats segment 0, and writing 0 into word 6 repeats a block
// number. The value 9 in word 3 exceeds the three blocks listed.
INSTANTIATE_TEST_SUITE_P(
    Damage, SegmentStreamDamageTest,
    ::testing::Values(DamagedSegmentTable{"magic", 0, true, 0x53736D68}, DamagedSegmentTable{"version", 1, true, 0x562E3032},
                      DamagedSegmentTable{"segment count beyond the table", 2, true, 0x10000000},
                      DamagedSegmentTable{"block size 0", 3, true, 0},
                      DamagedSegmentTable{"block area beyond the stream", 4, true, 0x01000000},
                      DamagedSegmentTable{"size beyond the blocks in use", 2, false, 0x7FFF0000},
                      DamagedSegmentTable{"blocks in use beyond those listed", 3, false, 9},
                      DamagedSegmentTable{"listed blocks beyond the table", 4, false, 0x20000000},
                      DamagedSegmentTable{"block outside the area", 5, false, 0x00100000},
                      DamagedSegmentTable{"block listed twice", 6, false, 0},
                      DamagedSegmentTable{"identifier listed twice", 8, false, 0}));

}  // namespace
}  // namespace vlk
