#pragma once
// Large zeroed blocks of memory taken straight from the system, aligned to and asked for on huge
// pages (2 MiB) where the system offers them on request. A block that is written whole soon after
// it is made (the pixels of a window or a bitmap) then costs a page fault every 2 MiB instead of
// every 4 KiB; where the system offers none, the block is made of ordinary pages.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat {

struct PageBlockRelease {
    size_t bytes = 0;
    void operator()(uint8_t* block) const;
};
using PageBlock = std::unique_ptr<uint8_t, PageBlockRelease>;

// A block of at least bytes (rounded up to whole huge pages); null when the system has no room.
[[nodiscard]] PageBlock AllocatePageBlock(size_t bytes);

}  // namespace plat
