/*
 * Checks how CWString keeps its text: where empty strings point, when the buffer is reallocated,
 * and what happens when the source of an operation is the string's own text. Capacity follows the
 * length asked for, with slack kept until a resize falls below half. CharAccumulator writes into a
 * target string in blocks, so the target lags behind until Detach.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/textstore/wide_string.h"
#include "platform/base/exceptions.h"

namespace vlk {
namespace {

TEST(WideStringTest, EmptyStringsShareOneTerminatedConstant) {
    CWString a;
    CWString b(u"xy");
    b.Free();
    EXPECT_EQ(a.GetLength(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    EXPECT_EQ(a.GetText()[0], 0);
    EXPECT_EQ(a.GetText(), b.GetText());
    // Both empty text and a zero character must lead back to the shared constant, which the
    // pointer comparison proves.
    b.Assign(u"", 0);
    b.AssignChar(0);
    EXPECT_EQ(b.GetText(), a.GetText());
}

TEST(WideStringTest, GrowsExactlyAndShrinksBelowHalf) {
    CWString text;
    text.SetCapacity(10);
    text.Assign(u"abcdefgh");
    EXPECT_EQ(text.GetCapacity(), 10);
    // The 8 + 3 characters pass the capacity of 10, and the new capacity is exactly 11, with no
    // spare room.
    text.Append(u"xyz", 3);
    EXPECT_EQ(text.GetCapacity(), 11);
    EXPECT_EQ(text.View(), u"abcdefghxyz");

    CWString shrinking(u"abcdefgh");
    shrinking.Resize(10);
    const char16_t* block = shrinking.GetText();
    shrinking.Resize(5);
    EXPECT_EQ(shrinking.GetText(), block);  // 5 is not below 10 / 2
    EXPECT_EQ(shrinking.View(), u"abcde");
    shrinking.Resize(4);
    EXPECT_EQ(shrinking.GetCapacity(), 4);
    EXPECT_EQ(shrinking.View(), u"abcd");
    EXPECT_EQ(shrinking.GetText()[4], 0);
}

TEST(WideStringTest, AssignsAndJoinsIncludingItsOwnText) {
    CWString text(u"hello");
    // The source lies inside the buffer that has to grow from 5 to 8 characters, so it must still
    // be readable during the append.
    text.Append(text.GetText() + 1, 3);
    EXPECT_EQ(text.View(), u"helloell");
    text.Assign(text.GetText() + 5, 3);
    EXPECT_EQ(text.View(), u"ell");
    text.AssignPair(u"ab", 2, u"cd", 2);
    EXPECT_EQ(CWString::Concat(text, u"!").View(), u"abcd!");
    EXPECT_EQ(CWString::Concat(text, CWString(u"?")).View(), u"abcd?");

    char16_t* buffer = text.GetBuffer(8);
    std::u16string(u"12345").copy(buffer, 5);
    buffer[5] = 0;
    text.ReleaseBuffer();
    EXPECT_EQ(text.View(), u"12345");
    // Cuts the length to 2 without a new Assign.
    text.SetLengthKeep(2);
    EXPECT_EQ(text.View(), u"12");
}

TEST(WideStringTest, RefusesCapacitiesPastTheLimit) {
    CWString text(u"kept");
    EXPECT_THROW(text.Resize(CWString::kMaxCapacity + 1), plat::CMemoryException);
    EXPECT_EQ(text.View(), u"kept");
}

TEST(WideStringTest, AccumulatorAppendsInBlocksOf128) {
    CWString target(u"dropped");
    CharAccumulator accumulator(target);
    EXPECT_TRUE(target.IsEmpty());
    for (int i = 0; i < 300; ++i) {
        accumulator.Put(static_cast<char16_t>(u'0' + i % 10));
        // The character put at i == 128 is the 129th: it pushes out the full block of 128 and
        // itself stays pending.
        if (i == 128 || i == 256) {
            EXPECT_EQ(target.GetLength(), i);
        }
    }
    EXPECT_EQ(target.GetLength(), 256);
    // Detach writes out the last 44 characters, 300 - 256; without it they would be missing from
    // the target.
    accumulator.Detach();
    EXPECT_EQ(target.GetLength(), 300);
    EXPECT_EQ(target.GetText()[299], u'9');
}

}  // namespace
}  // namespace vlk
