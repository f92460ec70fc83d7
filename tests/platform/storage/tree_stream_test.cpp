/*
 * Checks reading, writing, seeking, resizing and cloning on one stream of a memory storage. SetUp
 * creates the stream S and keeps it open, Write appends or overwrites at the current position, and
 * Content returns the whole stream wherever that position is. The last test also goes through the
 * root's commit and revert, which needs the stream released and opened again.
 */
#include "platform/storage/tree_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/storage/memory_storage.h"
#include "platform/storage/stream_room.h"
#include "tests/platform/storage/storage_test_support.h"

namespace {

using namespace plat;
using namespace storage_test;

class TreeStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateMemoryStorage(root_.Out()), S_OK);
        ASSERT_EQ(root_->CreateStream(u"S", kCreate, stream_.Out()), S_OK);
    }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void Write(const std::string& text) {
        uint32_t written = 0;
        ASSERT_EQ(stream_->Write(text.data(), static_cast<uint32_t>(text.size()), &written), S_OK);
        ASSERT_EQ(written, text.size());
    }

    std::string Content() {
        const Bytes bytes = ReadAll(stream_.Get());
        return std::string(bytes.begin(), bytes.end());
    }

    ComPtr<IStorage> root_;
    ComPtr<IStream> stream_;
};

TEST_F(TreeStreamTest, SeeksFromEachOriginAndOverwritesInPlace) {
    Write("abcdef");
    uint64_t position = 0;
    ASSERT_EQ(stream_->Seek(-2, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position, 4u);
    // With six bytes, -2 from the end is 4, and -3 from there is 1. XY then replaces b and c, so
    // reading from 2 gives Ydef.
    ASSERT_EQ(stream_->Seek(-3, STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position, 1u);
    Write("XY");
    ASSERT_EQ(stream_->Seek(2, STREAM_SEEK_SET, &position), S_OK);
    char buffer[8] = {};
    uint32_t read = 0;
    ASSERT_EQ(stream_->Read(buffer, sizeof buffer, &read), S_OK);  // short read at the end is S_OK
    EXPECT_EQ(std::string(buffer, read), "Ydef");
    EXPECT_EQ(Content(), "aXYdef");

    // These seeks would land before the start or name an origin beyond the three defined ones, 0
    // to 2. The smallest int64_t has no positive counterpart, so code that negates the offset
    // would overflow on it.
    EXPECT_EQ(stream_->Seek(-1, STREAM_SEEK_SET, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream_->Seek(std::numeric_limits<int64_t>::min(), STREAM_SEEK_END, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream_->Seek(0, 3, &position), STG_E_INVALIDFUNCTION);
}

// Room taken ahead changes neither the size nor the bytes.
TEST_F(TreeStreamTest, RoomTakenAheadLeavesTheSizeAndTheBytes) {
    Write("abc");
    ReserveStreamRoom(stream_.Get(), 1 << 20);
    StatStg stat;
    ASSERT_EQ(stream_->Stat(&stat, 0), S_OK);
    EXPECT_EQ(stat.size, 3u);
    Write("def");
    EXPECT_EQ(Content(), "abcdef");
    // A null stream must be accepted quietly.
    ReserveStreamRoom(nullptr, 10);
}

TEST_F(TreeStreamTest, WritingPastTheEndFillsTheGapWithZeros) {
    Write("ab");
    ASSERT_EQ(stream_->Seek(5, STREAM_SEEK_SET, nullptr), S_OK);
    Write("z");
    // The explicit length keeps the embedded zeros; without it the string would end after ab.
    EXPECT_EQ(Content(), std::string("ab\0\0\0z", 6));
    // Reading from past the end gives nothing.
    ASSERT_EQ(stream_->Seek(100, STREAM_SEEK_SET, nullptr), S_OK);
    char byte = 0;
    uint32_t read = 5;
    EXPECT_EQ(stream_->Read(&byte, 1, &read), S_OK);
    EXPECT_EQ(read, 0u);
}

TEST_F(TreeStreamTest, SetSizeTruncatesAndExtends) {
    Write("abcdef");
    ASSERT_EQ(stream_->SetSize(3), S_OK);
    EXPECT_EQ(Content(), "abc");
    // The regrown bytes must be zeros, not the old d and e left over from before the truncation.
    ASSERT_EQ(stream_->SetSize(5), S_OK);
    EXPECT_EQ(Content(), std::string("abc\0\0", 5));
}

TEST_F(TreeStreamTest, RefusesSizesBeyondTheLimitWithoutAllocating) {
    EXPECT_EQ(stream_->SetSize(kMaxStreamSize + 1), STG_E_MEDIUMFULL);
    // Seeking to the limit is allowed, but one more byte there would exceed it. The size of zero
    // below shows that the refused calls did not grow the stream.
    ASSERT_EQ(stream_->Seek(static_cast<int64_t>(kMaxStreamSize), STREAM_SEEK_SET, nullptr), S_OK);
    uint32_t written = 9;
    EXPECT_EQ(stream_->Write("x", 1, &written), STG_E_MEDIUMFULL);
    EXPECT_EQ(written, 0u);
    StatStg stat;
    ASSERT_EQ(stream_->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.size, 0u);
    EXPECT_TRUE(stat.name.empty());
}

TEST_F(TreeStreamTest, CloneHasItsOwnPositionOverTheSameContent) {
    Write("hello");
    ComPtr<IStream> clone;
    ASSERT_EQ(stream_->Clone(clone.Out()), S_OK);
    uint32_t written = 0;
    ASSERT_EQ(clone->Write("!", 1, &written), S_OK);  // at the clone's position, the end
    ASSERT_EQ(clone->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    // Content moves only the position of stream_, so the clone still reads from 0 below.
    EXPECT_EQ(Content(), "hello!");
    char first = 0;
    uint32_t read = 0;
    ASSERT_EQ(clone->Read(&first, 1, &read), S_OK);
    EXPECT_EQ(first, 'h');
}

TEST_F(TreeStreamTest, WritesAfterACommittedSnapshotDoNotChangeIt) {
    Write("before");
    ASSERT_EQ(root_->Commit(0), S_OK);
    ASSERT_EQ(stream_->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    // Same length as the committed text, so this overwrites in place and would alter the snapshot
    // if both shared one buffer.
    Write("AFTER!");
    stream_.Reset();
    ASSERT_EQ(root_->Revert(), S_OK);
    ASSERT_EQ(root_->OpenStream(u"S", kReadWrite, stream_.Out()), S_OK);
    EXPECT_EQ(Content(), "before");
}

}  // namespace
