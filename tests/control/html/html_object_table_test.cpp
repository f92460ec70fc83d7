/*
 * Checks the table that holds the HTML import's objects until placeholders in the text are
 * replaced by them. An entry is addressed by its kind and a key that counts from 1 within that
 * kind, and a placeholder field carries both along with the entry's overall number. The tests
 * follow a record through adding, finding, copying out and clearing. They also fix who owns what:
 * a successful add hands the record's buffers and handles to the table, a failed one leaves them
 * with the caller.
 */
#include "control/html/html_object_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control/convert/store_text.h"
#include "control/html/html_placeholder.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

// The buffer is never freed by the tests. Adding the record passes it to the table, so it comes
// from malloc, and Clear() has to dispose of it.
HtmlObjectWord HeapBuffer(const char* text) {
    const size_t size = std::strlen(text) + 1;
    void* memory = std::malloc(size);
    std::memcpy(memory, text, size);
    return reinterpret_cast<HtmlObjectWord>(memory);
}

TEST(HtmlObjectTable, KeysCountWithinEachKind) {
    CHtmlObjectTable table;
    const HtmlObjectWord frame[1] = {7};
    const HtmlObjectWord position[1] = {3};
    EXPECT_EQ(table.Add(1, frame), 1);
    EXPECT_EQ(table.Add(13, position), 1);
    EXPECT_EQ(table.Add(1, frame), 2);
    EXPECT_EQ(table.CountOf(kAllHtmlObjectKinds), 3);
    EXPECT_EQ(table.CountOf(1), 2);
    EXPECT_EQ(table.CountOf(13), 1);
    EXPECT_EQ(table.CountOf(2), 0);

    // Find() gives the entry's number across kinds, counted from 1, while EntryAt() and the chain
    // below count from 0. The entry found here as 3 is therefore index 2 in the chain.
    EXPECT_EQ(table.Find(1, 2), 3u);  // the third entry added
    EXPECT_EQ(table.Find(13, 1), 2u);
    // Key 3 is one past the last of its kind, keys 0 and -1 lie below the first, and kind 2 has no
    // entries.
    for (const auto& [kind, key] : {std::pair{1, 3}, {1, 0}, {2, 1}, {13, -1}})
        EXPECT_EQ(table.Find(kind, key), kHtmlObjectNotFound) << kind << " " << key;

    // The entries of a kind are chained in adding order.
    EXPECT_EQ(table.EntryAt(0)->next, 2);
    EXPECT_EQ(table.EntryAt(2)->next, -1);
    EXPECT_EQ(table.EntryAt(1)->next, -1);
}

TEST(HtmlObjectTable, PlaceholdersNameTheirEntry) {
    CHtmlObjectTable table;
    const HtmlObjectWord value[1] = {9};
    // The entry of kind 13 goes in first, so that the one of kind 1 has key 1 but entry number 2
    // and the two cannot be mistaken for each other.
    ASSERT_EQ(table.Add(13, value), 1);
    ASSERT_EQ(table.Add(1, value), 1);
    CTextStore store(nullptr, 5, false);
    ASSERT_TRUE(ReplaceStoreText(store, u"abcd"));
    const int32_t before = store.GetCount();

    EXPECT_EQ(table.InsertPlaceholder(1, 2, store, 2), 0);  // no such entry
    EXPECT_EQ(store.GetCount(), before);
    ASSERT_EQ(table.InsertPlaceholder(1, 1, store, 2), kHtmlPlaceholderLength);
    EXPECT_EQ(store.GetCount(), before + kHtmlPlaceholderLength);

    CTextFieldAccess fields(&store, nullptr);
    FieldHeader header;
    ASSERT_GT(fields.ReadFieldHeader(2, header), 0);
    EXPECT_EQ(header.kind, kHtmlPlaceholderKind);
    EXPECT_EQ(header.flags, kHtmlPlaceholderFlags);
    char16_t data[kHtmlPlaceholderDataUnits] = {};
    ASSERT_EQ(fields.GetFieldData(2, data, kHtmlPlaceholderDataUnits), kHtmlPlaceholderDataUnits);
    // Three 32-bit values, low unit first: kind 1, key 1 and entry number 2.
    EXPECT_EQ(std::u16string(data, kHtmlPlaceholderDataUnits), (std::u16string{1, 0, 1, 0, 2, 0}));
}

// The kind fixes how many words a record has: ten for kind 0, two for kind 2. Get() copies exactly
// that many and fails if the target is shorter.
TEST(HtmlObjectTable, CellsCopyBackTheirKindsRecord) {
    CHtmlObjectTable table;
    std::vector<HtmlObjectWord> tableRecord(10);
    for (size_t i = 0; i < tableRecord.size(); ++i) tableRecord[i] = 100 + i;
    const HtmlObjectWord footnotes[2] = {4, 9};
    ASSERT_EQ(table.Add(0, tableRecord), 1);
    ASSERT_EQ(table.Add(2, footnotes), 1);

    std::vector<HtmlObjectWord> out(10, 0);
    ASSERT_TRUE(table.Get(0, 1, out));
    EXPECT_EQ(out, tableRecord);
    // One word more than the record needs, filled with 77, shows whether Get() writes past the
    // end.
    std::vector<HtmlObjectWord> pair(3, 77);
    ASSERT_TRUE(table.Get(2, 1, pair));
    EXPECT_EQ(pair, (std::vector<HtmlObjectWord>{4, 9, 77}));  // two words and no more

    EXPECT_FALSE(table.Get(0, 1, std::span(out).first(9)));  // too short for the record
    EXPECT_FALSE(table.Get(2, 2, pair));
    EXPECT_FALSE(table.Get(5, 1, pair));
}

// Keys start at 1, so Add() can return 0 for a refusal. It refuses unknown kinds, records that are
// too short and a block record whose block pointer is null, and none of them may leave an entry.
TEST(HtmlObjectTable, RefusesWhatHasNoCell) {
    CHtmlObjectTable table;
    const HtmlObjectWord one[1] = {1};
    const HtmlObjectWord noBlock[5] = {0, 1, 2, 0, 0};
    EXPECT_EQ(table.Add(16, one), 0);
    EXPECT_EQ(table.Add(-1, one), 0);
    EXPECT_EQ(table.Add(2, one), 0);  // shorter than a footnote record
    EXPECT_EQ(table.Add(3, noBlock), 0);
    EXPECT_EQ(table.CountOf(kAllHtmlObjectKinds), 0);
}

TEST(HtmlObjectTable, ClearFreesOwnedBuffersAndHandles) {
    // Declared outside the block because the table's destructor can still call the release
    // function, which writes to this vector.
    std::vector<uint32_t> released;
    {
        CHtmlObjectTable table([&](uint32_t handle) { released.push_back(handle); });
        table.Clear();  // empty: nothing to do, and the table stays usable

        HtmlDataBlock block;
        // Zero stands for no handle: of these six, only 11, 12 and 13 are expected to be released.
        block.tagData = {11, 0, 12, 0, 0, 13};
        const HtmlObjectWord blockRecord[5] = {reinterpret_cast<HtmlObjectWord>(&block), 5, 6, HeapBuffer("a"), 0};
        // Words 0 and 2 are owned buffers and word 3 is a handle. The 1 and 2 at the end are plain
        // numbers and must not show up among the released handles.
        const HtmlObjectWord element[6] = {HeapBuffer("x"), 0, HeapBuffer("y"), 21, 1, 2};
        // Here the handles are words 1 and 4, and the buffers stand at both ends.
        const HtmlObjectWord rule[7] = {HeapBuffer("p"), 31, 0, 0, 32, 0, HeapBuffer("q")};
        ASSERT_EQ(table.Add(3, blockRecord), 1);
        ASSERT_EQ(table.Add(7, element), 1);
        ASSERT_EQ(table.Add(12, rule), 1);

        // A block record copied out shares the table's copy of the block.
        HtmlObjectWord first[5] = {};
        HtmlObjectWord second[5] = {};
        ASSERT_TRUE(table.Get(3, 1, first));
        ASSERT_TRUE(table.Get(3, 1, second));
        EXPECT_EQ(first[0], second[0]);
        // The table copies the block on adding, so the one on the stack stays the test's own.
        EXPECT_NE(first[0], reinterpret_cast<HtmlObjectWord>(&block));
        EXPECT_EQ(reinterpret_cast<const HtmlDataBlock*>(first[0])->tagData[5], 13u);

        table.Clear();
        EXPECT_EQ(table.CountOf(kAllHtmlObjectKinds), 0);
        EXPECT_EQ(table.CountOf(3), 0);
        // Sorted because the order of release is not part of what is promised.
        std::sort(released.begin(), released.end());
        EXPECT_EQ(released, (std::vector<uint32_t>{11, 12, 13, 21, 31, 32}));

        // Keys begin at 1 again after Clear().
        const HtmlObjectWord again[1] = {5};
        EXPECT_EQ(table.Add(1, again), 1);
        // Emptied so that the check after the block sees only what the destructor releases.
        released.clear();
    }
    EXPECT_TRUE(released.empty());  // the plain value of kind 1 owns nothing
}

// Repeats the add with allocations made to fail until it goes through. After each failure the
// count, the lookup and the released handles must look as if the add had never been tried.
TEST(HtmlObjectTable, OutOfMemoryAddsNothingAndLeavesTheRecordTheCallers) {
    std::vector<uint32_t> released;
    CHtmlObjectTable table([&](uint32_t handle) { released.push_back(handle); });
    const HtmlObjectWord value[1] = {1};
    ASSERT_EQ(table.Add(1, value), 1);
    HtmlDataBlock block;
    block.tagData = {41, 0, 0, 0, 0, 0};
    int32_t key = 0;
    int32_t before = 0;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] {
            // Taken anew in each run, so the comparison is with the state just before that
            // attempt.
            before = table.CountOf(kAllHtmlObjectKinds);
            const HtmlObjectWord record[5] = {reinterpret_cast<HtmlObjectWord>(&block), 0, 0, 0, 0};
            key = table.Add(3, record);
        },
        [&](bool failed) {
            if (!failed) return;
            EXPECT_EQ(key, 0);
            EXPECT_EQ(table.CountOf(kAllHtmlObjectKinds), before);
            EXPECT_EQ(table.Find(3, 1), kHtmlObjectNotFound);
            // The handle 41 still belongs to the caller here. Releasing it now would free it a
            // second time when the add succeeds and the table is cleared.
            EXPECT_TRUE(released.empty());
        });
    EXPECT_GT(failures, 0u);
    // The failed attempts used up no key, so the first add that succeeds still gets 1.
    EXPECT_EQ(key, 1);
    EXPECT_EQ(table.Find(3, 1), 2u);
    table.Clear();
    EXPECT_EQ(released, (std::vector<uint32_t>{41}));
}

}  // namespace
}  // namespace vlk
