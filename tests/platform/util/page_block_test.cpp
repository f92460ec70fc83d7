#include "platform/util/page_block.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A block starts on a huge-page boundary, reads as zeros and takes writes from its first byte to
// its last, whatever the size asked for; nothing is asked for nothing.
TEST(PageBlock, ABlockIsAlignedZeroedAndWritableWhole) {
    for (const size_t bytes : {size_t{1}, size_t{3} << 20, (size_t{2} << 20) + 1}) {
        plat::PageBlock block = plat::AllocatePageBlock(bytes);
        ASSERT_TRUE(block) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % (size_t{2} << 20), 0u) << bytes;
        EXPECT_GE(block.get_deleter().bytes, bytes);
        EXPECT_TRUE(std::all_of(block.get(), block.get() + bytes, [](uint8_t b) { return b == 0; })) << bytes;
        std::fill(block.get(), block.get() + bytes, uint8_t{0xA5});
        EXPECT_EQ(block.get()[bytes - 1], 0xA5) << bytes;
    }
    EXPECT_FALSE(plat::AllocatePageBlock(0));
}

}  // namespace
