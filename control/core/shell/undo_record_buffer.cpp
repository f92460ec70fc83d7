/*
 * Keeps a byte stream whose older part sits in an array and whose newest bytes wait in a cache.
 * Appends fill the cache, which moves to the array's end when the next block would not fit. Reads
 * and removals split their range at flushed_, and length_ stays the sum of flushed_ and cached_.
 */
#include "control/core/shell/undo_record_buffer.h"

#include <algorithm>
#include <cstring>

namespace vlk {

CUndoRecordBuffer::CUndoRecordBuffer() : cache_(new uint8_t[kCacheSize]) {}

bool CUndoRecordBuffer::Flush() {
    if (cached_ == 0) return true;
    // The counters move only after the array took everything, so a refused flush keeps the bytes
    // in the cache.
    if (array_.Insert(flushed_, cache_.get(), cached_) != cached_) return false;
    flushed_ += cached_;
    cached_ = 0;
    return true;
}

bool CUndoRecordBuffer::Append(const void* data, uint32_t n) {
    if (n == 0) return true;
    if (data == nullptr || n > plat::RecordArray::kMaxCount - length_) return false;
    if (cached_ + n > kCacheSize) {
        if (!Flush()) return false;
        // The cache is empty here, so a block larger than it can go straight to the array without
        // overtaking older bytes.
        if (n > kCacheSize) {
            if (array_.Insert(flushed_, data, n) != n) return false;
            flushed_ += n;
            length_ += n;
            return true;
        }
    }
    std::memcpy(cache_.get() + cached_, data, n);
    cached_ += n;
    length_ += n;
    return true;
}

uint32_t CUndoRecordBuffer::Read(uint32_t offset, void* dst, uint32_t n) const {
    if (offset >= length_ || dst == nullptr) return 0;
    n = std::min(n, length_ - offset);
    auto* out = static_cast<uint8_t*>(dst);
    uint32_t done = 0;
    if (offset < flushed_) done = array_.Read(offset, out, std::min(n, flushed_ - offset));
    if (done < n) std::memcpy(out + done, cache_.get() + (offset + done - flushed_), n - done);
    return n;
}

bool CUndoRecordBuffer::Remove(uint32_t offset, uint32_t n) {
    if (offset > length_ || n > length_ - offset) return false;
    if (n == 0) return true;
    const uint32_t end = offset + n;
    // The cache goes first, while flushed_ still marks the old split: with 100 flushed and 50
    // cached, removing 20 at 90 drops 10 from each part.
    if (end > flushed_) {
        // The cached part of the range: move the cached bytes behind it down.
        const uint32_t from = std::max(offset, flushed_) - flushed_;
        const uint32_t to = end - flushed_;
        std::memmove(cache_.get() + from, cache_.get() + to, cached_ - to);
        cached_ -= to - from;
    }
    if (offset < flushed_) {
        const uint32_t fromArray = std::min(end, flushed_) - offset;
        array_.Delete(offset, fromArray);
        flushed_ -= fromArray;
    }
    length_ -= n;
    return true;
}

void CUndoRecordBuffer::Clear() {
    array_.Clear();
    length_ = 0;
    flushed_ = 0;
    cached_ = 0;
}

}  // namespace vlk
