#pragma once
// One direction of the undo journal: a byte stream kept in a utility-library byte array with a
// small cache in front of it, so that the frequent small appends are plain memory copies.
//
// The first `flushed` bytes live in the array, the remaining `cached` bytes in the cache;
// reading and removing work on either part transparently.

#include <cstdint>
#include <memory>

#include "platform/util/record_array.h"

namespace vlk {

class CUndoRecordBuffer {
public:
    static constexpr uint32_t kCacheSize = 1024;

    CUndoRecordBuffer();

    uint32_t GetLength() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }

    // Appends n bytes; false when the array refuses to grow (the buffer is then unchanged
    // except that its cache may have been flushed).
    [[nodiscard]] bool Append(const void* data, uint32_t n);
    // Copies up to n bytes from offset; returns how many were copied.
    [[nodiscard]] uint32_t Read(uint32_t offset, void* dst, uint32_t n) const;
    // Removes n bytes at offset; false when the range is not inside the stream.
    [[nodiscard]] bool Remove(uint32_t offset, uint32_t n);
    void Clear();

private:
    [[nodiscard]] bool Flush();

    uint32_t length_ = 0;
    plat::ByteArray array_;
    uint32_t flushed_ = 0;
    std::unique_ptr<uint8_t[]> cache_;
    uint32_t cached_ = 0;
};

}  // namespace vlk
