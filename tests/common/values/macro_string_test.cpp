/*
 * Checks the string holder, which either owns its buffer or shares one that belongs to someone
 * else. Empty holders point at one shared empty buffer, so a holder has a readable buffer even
 * after Free or after being moved from. Changing a holder that shares its buffer first gives it a
 * buffer of its own, and the shared one stays as it was. The count in a buffer includes the
 * terminator, so it is one more than the length.
 */
#include "common/macro_string.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kelto {
namespace {

TEST(MacroStringTest, EmptyHoldersShareTheEmptyBuffer) {
    CMacroString holder;
    EXPECT_EQ(holder.GetLength(), 0u);
    EXPECT_EQ(holder.GetBuffer()->count, 1u);
    EXPECT_EQ(holder.GetMode(), MacroStringMode::kShared);

    // Null and an empty literal are treated alike and allocate nothing.
    for (const char16_t* text : {static_cast<const char16_t*>(nullptr), u""}) {
        CMacroString fromWide = CMacroString::ConstructFromWide(text);
        EXPECT_EQ(fromWide.GetMode(), MacroStringMode::kShared);
        EXPECT_EQ(fromWide.GetBuffer(), SharedEmptyBuffer());
    }
    EXPECT_EQ(CMacroString::ConstructFromBuffer(SharedEmptyBuffer()).GetMode(), MacroStringMode::kShared);

    // Repeating zero times still allocates an owned buffer, so an empty string cannot be
    // recognised by comparing its buffer with the shared one.
    CMacroString repeated = CMacroString::ConstructRepeated(u'x', 0);
    EXPECT_EQ(repeated.GetMode(), MacroStringMode::kOwned);
    EXPECT_NE(repeated.GetBuffer(), SharedEmptyBuffer());
    EXPECT_EQ(CMacroString::ConstructRepeated(u'x', 3).View(), u"xxx");
}

TEST(MacroStringTest, FreeNeverLeavesADanglingBuffer) {
    CMacroString holder = CMacroString::ConstructFromWide(u"abc");
    holder.Free();
    EXPECT_EQ(holder.GetMode(), MacroStringMode::kShared);
    EXPECT_EQ(holder.GetBuffer(), SharedEmptyBuffer());
    EXPECT_EQ(holder.GetLength(), 0u);  // reads the shared buffer, not freed memory
    // A second Free finds the shared buffer and must not release it. The append that follows moves
    // the holder to a buffer of its own.
    holder.Free();
    holder.AppendChar(u'z');
    EXPECT_EQ(holder.View(), u"z");
}

TEST(MacroStringTest, CopiesShareOrDuplicate) {
    CMacroString owned = CMacroString::ConstructFromWide(u"abc");
    // Copying an owner duplicates the text, so either string can be changed or freed alone.
    CMacroString copy(owned);
    EXPECT_TRUE(copy.IsOwner());
    EXPECT_NE(copy.GetBuffer(), owned.GetBuffer());

    CMacroString borrower;
    borrower.Attach(owned.GetBuffer(), MacroStringMode::kShared);
    // Copying a borrower gives another borrower of the same buffer, so the owner has to outlive
    // both.
    CMacroString borrowedCopy = CMacroString::ConstructCopy(borrower);
    EXPECT_EQ(borrowedCopy.GetBuffer(), owned.GetBuffer());
    EXPECT_FALSE(borrowedCopy.IsOwner());

    // Assigning a string to itself must not free the buffer before it has been read.
    copy.AssignCopy(copy);
    EXPECT_EQ(copy.View(), u"abc");

    CMacroString moved(std::move(copy));
    EXPECT_EQ(moved.View(), u"abc");
    // A moved-from string falls back to the shared empty buffer and can still be used.
    EXPECT_EQ(copy.GetBuffer(), SharedEmptyBuffer());
}

TEST(MacroStringTest, AppendChar) {
    CMacroString holder;
    holder.AppendChar(u'a');
    // The first append has to leave the shared buffer alone, because every other empty holder
    // reads it.
    EXPECT_EQ(SharedEmptyBuffer()->count, 1u);
    EXPECT_EQ(SharedEmptyBuffer()->Chars()[0], 0);
    EXPECT_TRUE(holder.IsOwner());
    EXPECT_EQ(holder.GetBuffer()->count, 2u);
    for (char16_t c = u'b'; c <= u'z'; ++c) holder.AppendChar(c);
    EXPECT_EQ(holder.View(), u"abcdefghijklmnopqrstuvwxyz");
    // The 26 letters and the terminator make 27, and the terminator sits at index 26.
    EXPECT_EQ(holder.GetBuffer()->count, 27u);
    EXPECT_EQ(holder.GetChars()[26], 0);
}

TEST(MacroStringTest, AppendingOwnText) {
    CMacroString holder = CMacroString::ConstructFromWide(u"ab");
    // The source is the holder itself, so its length must be taken before the text grows: ab
    // becomes abab and then abababab.
    holder.AppendString(holder);
    holder.AppendString(holder);
    EXPECT_EQ(holder.View(), u"abababab");
    // The pointer leads into the holder's own buffer, at the last two of its 8 units. The append
    // must still read them if it replaces that buffer.
    holder.AppendChars(holder.GetChars() + 6, 2);
    EXPECT_EQ(holder.View(), u"ababababab");
    holder.AppendSz(u"");
    holder.CatSz(u"!");
    EXPECT_EQ(holder.View(), u"ababababab!");

    CMacroString borrower;
    borrower.Attach(holder.GetBuffer(), MacroStringMode::kShared);
    borrower.AppendSz(u"?");
    EXPECT_EQ(holder.View(), u"ababababab!");  // a shared buffer is never written
    EXPECT_EQ(borrower.View(), u"ababababab!?");
}

TEST(MacroStringTest, Slices) {
    const CMacroString abc = CMacroString::ConstructFromWide(u"abc");
    EXPECT_EQ(abc.Left(10).View(), u"abc");
    // The argument becomes the largest unsigned value and is cut to the length, so the whole
    // string comes back.
    EXPECT_EQ(abc.Left(static_cast<uint32_t>(-1)).View(), u"abc");
    EXPECT_EQ(abc.Right(2).View(), u"bc");
    EXPECT_EQ(abc.Right(0).View(), u"");
    // A start past the end gives an empty string, and a count that reaches too far is cut, so
    // Mid(1, 99) yields the two units that are left.
    EXPECT_EQ(abc.Mid(5, 1).View(), u"");
    EXPECT_EQ(abc.Mid(1, 99).View(), u"bc");
    EXPECT_TRUE(abc.Mid(1, 1).IsOwner());
}

TEST(MacroStringTest, Finding) {
    const CMacroString abc = CMacroString::ConstructFromWide(u"abc");
    EXPECT_EQ(abc.FindString(u"bc", 0), 1);
    EXPECT_EQ(abc.FindString(u"bc", 2), -1);
    // Empty text is found at the start position itself, up to and including the length 3; from 4
    // on the answer is -1.
    EXPECT_EQ(abc.FindString(u"", 3), 3);
    EXPECT_EQ(abc.FindString(u"", 4), -1);
    EXPECT_EQ(abc.FindChar(u'c', 2), 2);
    EXPECT_EQ(abc.FindChar(u'c', 3), -1);
    EXPECT_EQ(abc.FindChar(u'a', static_cast<uint32_t>(-1)), -1);
}

TEST(MacroStringTest, Comparing) {
    const CMacroString abc = CMacroString::ConstructFromWide(u"abc");
    EXPECT_NE(CompareStringBuffer(abc.GetBuffer(), u"ab"), 0);
    EXPECT_EQ(CompareStringBuffer(abc.GetBuffer(), u"abc"), 0);
    // A null string compares as the empty one.
    EXPECT_EQ(CompareStringBuffer(CMacroString().GetBuffer(), nullptr), 0);
    EXPECT_NE(CompareStringBuffer(abc.GetBuffer(), nullptr), 0);
    EXPECT_NE(CompareStringBuffers(abc.GetBuffer(), CMacroString::ConstructFromWide(u"abcd").GetBuffer()), 0);
    EXPECT_TRUE(abc.IsEqualWide(u"abc"));
    EXPECT_FALSE(abc.IsEqualWide(u"ABC"));
    // The argument 1 makes the comparison ignore case.
    EXPECT_EQ(abc.Compare(u"ABC", 1), 0);
    EXPECT_LT(abc.Compare(u"abd", 0), 0);
    EXPECT_TRUE(IsWideEqualToString(u"abc", abc));
}

TEST(MacroStringTest, MappingInPlace) {
    CMacroString holder = CMacroString::ConstructFromWide(u"/exist");
    holder.ToUpperInPlace();
    EXPECT_EQ(holder.View(), u"/EXIST");
    // Here this mapping turns capital letters back into small ones.
    holder.MapFlag2InPlace();
    EXPECT_EQ(holder.View(), u"/exist");

    // Half-width katakana with a sound mark join, so the length shrinks.
    holder.AssignWide(u"\uFF76\uFF9E1");
    // Three units go in, a half-width ka, its sound mark and the digit 1. Two come out, a
    // full-width ga and a full-width 1, so the count with the terminator is 3.
    holder.MapFlag4InPlace();
    EXPECT_EQ(holder.View(), u"\u30AC\uFF11");
    EXPECT_EQ(holder.GetBuffer()->count, 3u);
    EXPECT_TRUE(holder.IsOwner());
}

TEST(MacroStringTest, LengthAndIndexAreChecked) {
    CMacroString holder;
    EXPECT_FALSE(holder.SetLength(0));  // the shared buffer is never written
    MacroBuffer* buffer = holder.AllocBuffer(4);
    // Three units are copied so that the terminator comes along with the two letters.
    std::memcpy(buffer->Chars(), u"ab", 3 * sizeof(char16_t));
    EXPECT_TRUE(holder.SetLength(2));
    EXPECT_EQ(holder.View(), u"ab");
    // The buffer has room for 4 units including the terminator, so 3 is the longest length it can
    // take.
    EXPECT_FALSE(holder.SetLength(4));
    EXPECT_EQ(holder.GetAt(1), u'b');
    EXPECT_EQ(holder.GetAt(2), 0);
    // An index past the end reads as 0 and does not touch memory outside the buffer.
    EXPECT_EQ(holder.GetAt(1000), 0);
}

TEST(MacroStringTest, HeapConversions) {
    const CMacroString kanji = CMacroString::ConstructFromWide(u"\u6F22\u5B57");
    // Without the flag, text outside ASCII is refused with null; with it, the two characters
    // become four bytes of Shift JIS.
    EXPECT_EQ(ToAnsiAlloc(kanji, false), nullptr);
    const std::unique_ptr<char[]> ansi = ToAnsiAlloc(kanji, true);
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi.get(), "\x8A\xBF\x8E\x9A");

    EXPECT_STREQ(ToAnsiAlloc(CMacroString::ConstructFromWide(u"KEY"), false).get(), "KEY");
    // An empty string gives null and not an empty array, so null does not by itself mean a failed
    // conversion. The emoji below gives null because the target encoding has no character for it.
    EXPECT_EQ(ToAnsiAlloc(CMacroString(), true), nullptr);
    EXPECT_EQ(ToAnsiAlloc(CMacroString::ConstructFromWide(u"\U0001F600"), true), nullptr);

    const std::unique_ptr<char16_t[]> wide = AnsiToWideAlloc("\x8A\xBF\x8E\x9A");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string_view(wide.get()), u"\u6F22\u5B57");
    EXPECT_EQ(AnsiToWideAlloc("\x8A"), nullptr);  // truncated
    EXPECT_EQ(AnsiToWideAlloc(nullptr), nullptr);

    EXPECT_EQ(ToWideAlloc(CMacroString()), nullptr);
    EXPECT_EQ(std::u16string_view(ToWideAlloc(kanji).get()), kanji.View());
}

TEST(MacroStringTest, BytesHolderReleasesOwnedData) {
    CMacroBytes holder;
    EXPECT_EQ(holder.GetMode(), MacroStringMode::kShared);
    // In owned mode the holder takes over the allocated bytes and frees them on Release, which
    // also sets it back to null data in shared mode.
    holder.Attach(runtime::AllocBytes(3), 7, MacroStringMode::kOwned);
    EXPECT_EQ(holder.GetWord(), 7u);
    holder.Release();
    EXPECT_EQ(holder.GetData(), nullptr);
    EXPECT_EQ(holder.GetMode(), MacroStringMode::kShared);
}

}  // namespace
}  // namespace kelto
