/*
 * Checks a growing text buffer made of chunks: appends fill the last chunk and open new ones, a
 * ready-made block can be taken in as a chunk of its own, and Init starts a new text in the old
 * memory. Texts are read back as one joined string and also chunk by chunk, to show that order and
 * lengths agree.
 */
#include "control/html/html_text_buffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "control/convert/store_text.h"
#include "control/textstore/text_store.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

// Join returns malloc memory that the caller frees, or null; null becomes a visible text so that
// it differs from an empty join.
std::u16string Joined(const CHtmlTextBuffer& buffer) {
    char16_t* joined = buffer.Join();
    if (!joined) return u"<none>";
    std::u16string text(joined);
    std::free(joined);
    return text;
}

std::u16string Walked(const CHtmlTextBuffer& buffer) {
    std::u16string text;
    const char16_t* memory = nullptr;
    size_t length = 0;
    for (size_t i = 0; buffer.GetChunk(i, memory, length); ++i) text.append(memory, length);
    return text;
}

// Copies no terminator, as the length is passed separately. AdoptChunk takes the block over, so
// the tests do not free it.
char16_t* HeapCopy(std::u16string_view text) {
    auto* memory = static_cast<char16_t*>(std::malloc(text.size() * sizeof(char16_t)));
    std::memcpy(memory, text.data(), text.size() * sizeof(char16_t));
    return memory;
}

TEST(HtmlTextBuffer, TextSpanningChunksJoinsAndWalksBackUnchanged) {
    CHtmlTextBuffer buffer;
    buffer.Init(4);
    const std::u16string text = u"<p>0123456789</p>";
    EXPECT_EQ(buffer.Append(3, text.data()), 3u);
    EXPECT_EQ(buffer.AppendString(text.c_str() + 3), text.size() - 3);
    // 17 units in chunks of 4 need five: four full ones and one with a single unit.
    EXPECT_EQ(buffer.ChunkCount(), 5u);
    EXPECT_EQ(buffer.TotalLength(), text.size());
    EXPECT_EQ(Joined(buffer), text);
    EXPECT_EQ(Walked(buffer), text);
    const char16_t* memory = nullptr;
    size_t length = 0;
    EXPECT_FALSE(buffer.GetChunk(5, memory, length));
}

TEST(HtmlTextBuffer, AdoptedChunkKeepsTheCurrentFill) {
    CHtmlTextBuffer buffer;
    buffer.Init(8);
    EXPECT_EQ(buffer.Append(3, u"abc"), 3u);
    ASSERT_EQ(buffer.AdoptChunk(4, HeapCopy(u"WXYZ")), 1);
    // The first chunk still has room for 5 units, but filling it would put "de" before "WXYZ".
    EXPECT_EQ(buffer.Append(2, u"de"), 2u);  // a new chunk after the adopted one
    EXPECT_EQ(buffer.ChunkCount(), 3u);
    EXPECT_EQ(Joined(buffer), u"abcWXYZde");
    EXPECT_EQ(Walked(buffer), u"abcWXYZde");

    // Adopted first, into an empty buffer.
    CHtmlTextBuffer fresh;
    fresh.Init(8);
    ASSERT_EQ(fresh.AdoptChunk(2, HeapCopy(u"AB")), 1);
    EXPECT_EQ(fresh.Append(1, u"c"), 1u);
    EXPECT_EQ(Joined(fresh), u"ABc");
}

TEST(HtmlTextBuffer, InitReusesTheChunksOfTheLastText) {
    CHtmlTextBuffer buffer;
    buffer.Init(4);
    EXPECT_EQ(buffer.Append(10, u"0123456789"), 10u);
    const char16_t* first = nullptr;
    size_t length = 0;
    ASSERT_TRUE(buffer.GetChunk(0, first, length));
    buffer.Init(4);
    EXPECT_EQ(buffer.TotalLength(), 0u);
    EXPECT_EQ(Joined(buffer), u"");
    EXPECT_EQ(buffer.Append(5, u"abcde"), 5u);
    const char16_t* reused = nullptr;
    ASSERT_TRUE(buffer.GetChunk(0, reused, length));
    EXPECT_EQ(reused, first);
    EXPECT_EQ(Joined(buffer), u"abcde");
    // Only chunks in use are counted: the first text took three, and 5 units take two.
    EXPECT_EQ(buffer.ChunkCount(), 2u);
}

TEST(HtmlTextBuffer, AppendsFromATextStoreAndStopsWhereItEnds) {
    CTextStore store(nullptr, 5, false);
    ASSERT_TRUE(ReplaceStoreText(store, u"hello world"));
    CHtmlTextBuffer buffer;
    buffer.Init(3);
    EXPECT_EQ(buffer.AppendFromText(store, 6, 5), 5u);
    EXPECT_EQ(Joined(buffer), u"world");
    // A range that runs past the end gives 0, not the length of the part that exists.
    EXPECT_EQ(buffer.AppendFromText(store, 0, 500), 0u);  // the store has fewer units
    EXPECT_EQ(buffer.AppendFromText(store, -3, 2), 0u);
}

TEST(HtmlTextBuffer, OutOfMemoryKeepsWhatWasAppended) {
    CHtmlTextBuffer buffer;
    buffer.Init(2);
    ASSERT_EQ(buffer.Append(3, u"abc"), 3u);
    // The fourth unit fits the second chunk; the fifth needs a third, whose list node fails.
    alloc_test::FailAllocationNumber(1);
    const size_t appended = buffer.Append(2, u"de");
    const bool failed = alloc_test::AllocationFailureHappened();
    // Switched off before the checks, which may allocate memory themselves.
    alloc_test::FailAllocationNumber(0);
    ASSERT_TRUE(failed);
    // The count is 0 on failure although "d" did go in, which is why the retry below appends only
    // "e".
    EXPECT_EQ(appended, 0u);
    EXPECT_EQ(Joined(buffer), u"abcd");
    EXPECT_EQ(buffer.Append(1, u"e"), 1u);
    EXPECT_EQ(Joined(buffer), u"abcde");
}

TEST(HtmlTextBuffer, ChunkSizesAreBounded) {
    CHtmlTextBuffer buffer;
    buffer.Init(0);  // held at one unit a chunk, never an endless loop
    EXPECT_EQ(buffer.Append(3, u"xyz"), 3u);
    EXPECT_EQ(buffer.ChunkCount(), 3u);
    EXPECT_EQ(Joined(buffer), u"xyz");
}

}  // namespace
}  // namespace vlk
