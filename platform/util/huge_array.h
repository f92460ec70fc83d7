#pragma once
// The utility library's huge arrays: growable byte arrays handed between a library and its
// caller by a 32-bit handle. Handles are checked against the arrays that live and never
// reused, so an unknown, stale or forged handle is refused rather than followed. An array
// grows only as far as its caller's data reaches; every read and write is bounded by its size.
// Safe to use from several threads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plat {

using HugeArrayHandle = uint32_t;

// The largest array: 256 MiB.
inline constexpr size_t kHugeArrayMaxSize = size_t{1} << 28;

// A new empty array; 0 when memory runs out.
[[nodiscard]] HugeArrayHandle HugeArrayCreate();
// A new array holding a copy of `bytes`; 0 when memory runs out or the bytes are too many.
[[nodiscard]] HugeArrayHandle HugeArrayCreateFrom(std::span<const uint8_t> bytes);
// Releases a live array; false for a handle that is not one.
[[nodiscard]] bool HugeArrayFree(HugeArrayHandle array);
// True for a live array.
bool HugeArrayIsLive(HugeArrayHandle array);
// The size of a live array; 0 for a handle that is not one.
size_t HugeArraySize(HugeArrayHandle array);
// Copies `length` bytes from `offset`; false when the range is not inside the array.
[[nodiscard]] bool HugeArrayRead(HugeArrayHandle array, size_t offset, void* buffer, size_t length);
// The whole content (empty for a handle that is not live); false when memory runs out.
[[nodiscard]] bool HugeArrayCopyOut(HugeArrayHandle array, std::vector<uint8_t>& out);
// Replaces the whole content; false for a dead handle, too many bytes or no memory (the array
// is then unchanged).
[[nodiscard]] bool HugeArrayAssign(HugeArrayHandle array, std::span<const uint8_t> bytes);
// Appends bytes; false as for HugeArrayAssign.
[[nodiscard]] bool HugeArrayAppend(HugeArrayHandle array, std::span<const uint8_t> bytes);

}  // namespace plat
