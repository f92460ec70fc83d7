/*
 * Follows global memory handles through their life: a block starts zeroed, is reached by locking,
 * counts its locks, and after the free its handle is refused, as is 0.
 */
#include "platform/util/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemoryTest, ABlockLivesFromAllocationToFree) {
    const plat::GlobalHandle block = plat::GlobalAlloc(16);
    ASSERT_NE(block, 0u);
    EXPECT_EQ(plat::GlobalSize(block), 16u);
    auto* bytes = static_cast<unsigned char*>(plat::GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[15], 0);
    std::memset(bytes, 0xAB, 16);
    EXPECT_EQ(plat::GlobalLock(block), bytes);
    EXPECT_TRUE(plat::GlobalUnlock(block));
    // Two locks pair with two unlocks; the third finds none left and fails.
    EXPECT_TRUE(plat::GlobalUnlock(block));
    EXPECT_FALSE(plat::GlobalUnlock(block));
    EXPECT_TRUE(plat::GlobalFree(block));
    EXPECT_EQ(plat::GlobalSize(block), 0u);
}

TEST(GlobalMemoryTest, HandlesThatAreNoLiveBlockAreRefused) {
    const plat::GlobalHandle freed = plat::GlobalAlloc(4);
    ASSERT_TRUE(plat::GlobalFree(freed));
    // Allocated right after the free and with the same size, when reuse would be likeliest.
    const plat::GlobalHandle next = plat::GlobalAlloc(4);
    EXPECT_NE(next, freed) << "handles are never reused";
    const plat::GlobalHandle handles[] = {0, freed, ~plat::GlobalHandle{0}};
    for (const plat::GlobalHandle handle : handles) {
        EXPECT_EQ(plat::GlobalLock(handle), nullptr) << handle;
        EXPECT_FALSE(plat::GlobalUnlock(handle)) << handle;
        EXPECT_FALSE(plat::GlobalFree(handle)) << handle;
        EXPECT_EQ(plat::GlobalSize(handle), 0u) << handle;
    }
    // 0 is the handle that means failure, so an empty block cannot be had.
    EXPECT_EQ(plat::GlobalAlloc(0), 0u);
    EXPECT_TRUE(plat::GlobalFree(next));
}

}  // namespace
