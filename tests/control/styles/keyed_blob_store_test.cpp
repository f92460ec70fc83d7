/*
 * Checks a store that keeps byte runs under numeric keys, and the two helpers that work through
 * it. RetainTail puts bytes under a tag, creating the store when first needed, and AppendRetained
 * copies them back into an output buffer. Lengths come back through a reference argument, as 16
 * bits from the helpers and 32 bits from the store.
 */
#include "control/styles/keyed_blob_store.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/styles/retained_sections.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vlk {
namespace {

using ::testing::ElementsAre;
using ::testing::Each;

// Byte i is first plus i, cut to 8 bits, so the values wrap after 0xFF. A count of 3 from 1 gives
// 1, 2, 3.
std::vector<uint8_t> CountingBytes(size_t n, uint8_t first) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<uint8_t>(first + i);
    }
    return bytes;
}

TEST(KeyedBlobStoreTest, RetainingATagAgainReplacesItsBytes) {
    std::unique_ptr<CKeyedBlobStore> store;
    uint16_t length = 0;
    ASSERT_TRUE(RetainTail(CountingBytes(10, 0x10), store, 0x0301, length));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(length, 10);
    ASSERT_TRUE(RetainTail(std::vector<uint8_t>{1, 2}, store, 0x0402, length));
    ASSERT_TRUE(RetainTail(std::vector<uint8_t>{9, 8, 7, 6}, store, 0x0301, length));
    EXPECT_EQ(length, 4);

    const CKeyedBlob* entry = store->Find(0x0301);
    ASSERT_NE(entry, nullptr);
    EXPECT_THAT(entry->bytes, ElementsAre(9, 8, 7, 6));
    EXPECT_EQ(store->GetLength(0x0301), 4u);
    EXPECT_EQ(store->GetLength(0x0402), 2u);

    // The 0xEE filler shows where writing stopped: the four bytes land at the front and the rest
    // stays.
    std::vector<uint8_t> out(8, 0xEE);
    ASSERT_TRUE(AppendRetained(out, store.get(), 0x0301, length));
    EXPECT_EQ(length, 4);
    EXPECT_THAT(out, ElementsAre(9, 8, 7, 6, 0xEE, 0xEE, 0xEE, 0xEE));

    store->Clear();
    EXPECT_EQ(store->Find(0x0301), nullptr);
    EXPECT_EQ(store->GetLength(0x0402), 0u);
}

TEST(KeyedBlobStoreTest, KeyNeverSetHasNoLengthAndGetWritesNothing) {
    CKeyedBlobStore store;
    uint32_t setLength = 0;
    ASSERT_EQ(store.Set(7, CountingBytes(3, 1), setLength), engine_result::kOk);
    EXPECT_EQ(setLength, 3u);

    EXPECT_EQ(store.GetLength(8), 0u);
    EXPECT_EQ(store.Find(8), nullptr);
    std::vector<uint8_t> out(4, 0xEE);
    // Starts at 99 so that the 0 below must have been written by the call. An unknown key counts
    // as success with no bytes.
    uint32_t length = 99;
    EXPECT_EQ(store.Get(8, out, length), engine_result::kOk);
    EXPECT_EQ(length, 0u);
    EXPECT_THAT(out, Each(0xEE));

    uint16_t appended = 99;
    // A null store is treated like a missing key.
    EXPECT_TRUE(AppendRetained(out, nullptr, 8, appended));
    EXPECT_EQ(appended, 0);
}

TEST(KeyedBlobStoreTest, BytesThatDoNotFitTheDestinationAreNotWritten) {
    CKeyedBlobStore store;
    uint32_t setLength = 0;
    ASSERT_EQ(store.Set(5, CountingBytes(6, 1), setLength), engine_result::kOk);

    // One byte short of the six stored. The copy is all or nothing, so not even the first five are
    // written.
    std::vector<uint8_t> out(5, 0xEE);
    uint32_t length = 0;
    EXPECT_EQ(store.Get(5, out, length), engine_result::kOtherFailure);
    uint16_t appended = 0;
    EXPECT_FALSE(AppendRetained(out, &store, 5, appended));
    EXPECT_THAT(out, Each(0xEE));
}

TEST(KeyedBlobStoreTest, TailLongerThanASectionIsRefusedBeforeCreatingTheStore) {
    std::unique_ptr<CKeyedBlobStore> store;
    uint16_t length = 0;
    // 0x10000 is one more than a 16-bit length can hold and would be cut to 0. The largest length
    // that fits, 0xFFFF, is accepted.
    EXPECT_FALSE(RetainTail(std::vector<uint8_t>(0x10000), store, 1, length));
    EXPECT_EQ(store, nullptr);
    EXPECT_TRUE(RetainTail(std::vector<uint8_t>(0xFFFF), store, 1, length));
    EXPECT_EQ(length, 0xFFFF);
}

}  // namespace
}  // namespace vlk
