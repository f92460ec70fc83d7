#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/core/shell/side_data_store.h"

namespace vlk::side_data_store_test {
namespace {

using Bytes = std::vector<uint8_t>;

// The bytes of the entry as Read gives them from offset.
Bytes ReadAll(CSideDataStore& store, int32_t id, uint32_t offset = 0) {
    if (!store.Select(id)) return {};
    Bytes bytes(store.CurrentLength() + 4, 0xEE);
    bytes.resize(store.Read(offset, static_cast<uint32_t>(bytes.size()), bytes.data()));
    store.Close();
    return bytes;
}

TEST(SideDataStoreTest, EntriesStayInIdOrderWithTheirBytesBackToBack) {
    CSideDataStore store;
    ASSERT_TRUE(store.CreateOrClear(2));
    ASSERT_TRUE(store.Append(Bytes{7, 8, 9}));
    store.Close();
    // The later, smaller id goes first in the array, the bigger one's bytes move behind it.
    ASSERT_TRUE(store.CreateOrClear(1));
    EXPECT_EQ(store.CurrentId(), 1);
    ASSERT_TRUE(store.Append(Bytes{1, 2}));
    store.Close();
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.OffsetOf(1), 0u);
    EXPECT_EQ(store.OffsetOf(2), 2u);
    EXPECT_EQ(ReadAll(store, 1), (Bytes{1, 2}));
    EXPECT_EQ(ReadAll(store, 2), (Bytes{7, 8, 9}));

    // Appending to the first moves the second; clearing it moves the second back.
    ASSERT_TRUE(store.Select(1));
    ASSERT_TRUE(store.Append(Bytes{3}));
    EXPECT_EQ(store.OffsetOf(2), 3u);
    ASSERT_TRUE(store.CreateOrClear(1));
    EXPECT_EQ(store.CurrentLength(), 0u);
    EXPECT_EQ(store.OffsetOf(2), 0u);
    EXPECT_EQ(ReadAll(store, 2), (Bytes{7, 8, 9}));
    EXPECT_EQ(ReadAll(store, 2, 1), (Bytes{8, 9}));
    EXPECT_EQ(ReadAll(store, 2, 3), Bytes{});
    EXPECT_EQ(store.Count(), 2);
}

TEST(SideDataStoreTest, WithoutASelectionNothingIsReadOrAdded) {
    CSideDataStore store;
    uint8_t byte = 0;
    EXPECT_EQ(store.Read(0, 1, &byte), 0u);
    EXPECT_FALSE(store.Append(Bytes{1}));
    ASSERT_TRUE(store.CreateOrClear(1));
    // A failed selection closes the one before.
    EXPECT_FALSE(store.Select(3));
    EXPECT_EQ(store.CurrentId(), std::nullopt);
    EXPECT_FALSE(store.Append(Bytes{1}));
    EXPECT_FALSE(store.View(2).has_value());
    ASSERT_TRUE(store.View(1).has_value());
    EXPECT_TRUE(store.View(1)->empty());
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(store.Select(1));
}

}  // namespace
}  // namespace vlk::side_data_store_test
