/*
 * Drives a byte buffer made of fixed-size elements through inserts, overwrites, reads and removals
 * at and past its edges. Inserts are all or nothing, while overwrites, reads and removals shorten
 * to what is there and return how many bytes they handled. Contents() reads the buffer back whole,
 * so the checks see its bytes after an edit.
 */
#include "platform/util/growable_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace plat {
namespace {

std::span<const uint8_t> BufferBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

std::string Contents(const GrowableBuffer& buffer) {
    std::vector<uint8_t> bytes(buffer.Size());
    EXPECT_EQ(buffer.Read(0, bytes), bytes.size());
    return {bytes.begin(), bytes.end()};
}

TEST(GrowableBufferTest, CreateRefusesEmptyElements) {
    EXPECT_EQ(GrowableBuffer::Create(0), nullptr);
    // A limit of 3 bytes cannot hold one 4-byte element.
    EXPECT_EQ(GrowableBuffer::Create(4, 3), nullptr);
    const auto words = GrowableBuffer::Create(4);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->ElementSize(), 4u);
    EXPECT_EQ(words->Size(), 0u);
}

TEST(GrowableBufferTest, EditsAtTheEdges) {
    const auto buffer = GrowableBuffer::Create();
    ASSERT_TRUE(buffer->Insert(0, BufferBytes("cd")));
    ASSERT_TRUE(buffer->Insert(0, BufferBytes("ab")));   // at the start
    ASSERT_TRUE(buffer->Insert(4, BufferBytes("ef")));   // at the end
    EXPECT_FALSE(buffer->Insert(7, BufferBytes("x")));   // past the end
    EXPECT_EQ(Contents(*buffer), "abcdef");

    EXPECT_EQ(buffer->Overwrite(4, BufferBytes("XYZ")), 2u);  // stops at the end, never grows
    EXPECT_EQ(buffer->Overwrite(6, BufferBytes("Q")), 0u);
    EXPECT_EQ(Contents(*buffer), "abcdXY");

    uint8_t out[4] = {};
    EXPECT_EQ(buffer->Read(4, out), 2u);  // short at the end
    EXPECT_EQ(buffer->Read(9, out), 0u);

    EXPECT_EQ(buffer->Remove(0, 1), 1u);
    // The buffer is "bcdXY" here, so ten bytes from 3 come down to two.
    EXPECT_EQ(buffer->Remove(3, 10), 2u);  // only what is there
    EXPECT_EQ(buffer->Remove(3, 1), 0u);
    EXPECT_EQ(Contents(*buffer), "bcd");
    buffer->Empty();
    EXPECT_EQ(buffer->Size(), 0u);
}

TEST(GrowableBufferTest, PositionsAreWholeElements) {
    const auto words = GrowableBuffer::Create(4);
    ASSERT_TRUE(words->Insert(0, BufferBytes("aaaabbbb")));
    // Position 2 lies inside the first element, and the two bytes inserted next are half of one;
    // both are refused rather than rounded.
    EXPECT_FALSE(words->Insert(2, BufferBytes("cccc")));
    EXPECT_FALSE(words->Insert(4, BufferBytes("cc")));
    EXPECT_EQ(words->Remove(1, 4), 0u);
    EXPECT_EQ(words->Overwrite(4, BufferBytes("cccc")), 4u);
    EXPECT_EQ(words->Count(), 2u);
    EXPECT_EQ(Contents(*words), "aaaacccc");
}

TEST(GrowableBufferTest, FailedGrowthLeavesTheBufferUnchanged) {
    const auto buffer = GrowableBuffer::Create(1, 8);
    ASSERT_TRUE(buffer->Insert(0, BufferBytes("abcdef")));
    // 6 + 3 = 9 is over the limit of 8, so nothing moves; two bytes, 6 + 2 = 8, fill it exactly.
    EXPECT_FALSE(buffer->Insert(3, BufferBytes("xyz")));
    EXPECT_EQ(Contents(*buffer), "abcdef");
    EXPECT_TRUE(buffer->Insert(3, BufferBytes("xy")));
    EXPECT_EQ(Contents(*buffer), "abcxydef");
}

}  // namespace
}  // namespace plat
