#pragma once
// Memory blocks handed between a library and its caller by handle: one side allocates a
// block, the other locks it to reach its bytes, unlocks and frees it. Handles are checked
// against the blocks that live, and never reused, so an unknown, stale or forged handle is
// refused rather than followed. Safe to use from several threads.

#include <cstddef>
#include <cstdint>

namespace plat {

using GlobalHandle = std::uintptr_t;

// A new zero-filled block of `size` bytes; 0 for size 0 or when memory runs out.
[[nodiscard]] GlobalHandle GlobalAlloc(size_t size);
// The bytes of a live block, counting one lock; null for a handle that is not a live block.
[[nodiscard]] void* GlobalLock(GlobalHandle block);
// Takes back one lock; false when the block is not live or not locked.
[[nodiscard]] bool GlobalUnlock(GlobalHandle block);
// Releases a live block (locked or not); false for a handle that is not a live block.
[[nodiscard]] bool GlobalFree(GlobalHandle block);
// The size of a live block; 0 for a handle that is not one.
size_t GlobalSize(GlobalHandle block);

}  // namespace plat
