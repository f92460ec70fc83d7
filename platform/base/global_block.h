#pragma once
// An owned movable memory block (a handle of platform/util/global_memory.h): freed when the
// owner goes, handed on by move or Release. A null block (handle 0) holds nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/util/global_memory.h"

namespace plat {

class GlobalBlock {
public:
    GlobalBlock() = default;
    // Takes over a handle the caller owns (0 for none).
    explicit GlobalBlock(GlobalHandle owned) : handle_(owned) {}
    GlobalBlock(GlobalBlock&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
    GlobalBlock& operator=(GlobalBlock&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.handle_, 0));
        return *this;
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    ~GlobalBlock() { Reset(); }

    // A new zero-filled block of `size` bytes; a null block for size 0 or when memory runs out.
    static GlobalBlock Allocate(size_t size) { return GlobalBlock(GlobalAlloc(size)); }
    // A new block holding a copy of bytes; null when empty or out of memory.
    static GlobalBlock CopyOf(std::span<const uint8_t> bytes);

    GlobalHandle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != 0; }
    size_t Size() const { return handle_ ? GlobalSize(handle_) : 0; }
    // A copy of the block's bytes (empty for a null block).
    std::vector<uint8_t> Bytes() const;
    // Writes bytes at the block's start; false when they do not fit or the block is null.
    bool Write(std::span<const uint8_t> bytes);
    // Hands the handle to the caller.
    GlobalHandle Release() { return std::exchange(handle_, 0); }
    // Frees what is held and takes over `owned`.
    void Reset(GlobalHandle owned = 0);

private:
    GlobalHandle handle_ = 0;
};

}  // namespace plat
