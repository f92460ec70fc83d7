#pragma once
// A growable array of fixed-size records held in bounded blocks, so that inserting or
// deleting in the middle of a long array moves at most one block. Used for long texts,
// their attribute records and for journal byte streams (element size 1).
//
// Every operation reports how many elements it handled; 0 from Insert means nothing was
// inserted (a bad index, a count past the limit, or memory exhausted) and the array is
// unchanged.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class RecordArray {
public:
    // Largest element count an array may hold; positions are 32-bit signed elsewhere.
    static constexpr uint32_t kMaxCount = 0x7FFFFFFF;

    explicit RecordArray(uint32_t elementSize);

    uint32_t ElementSize() const { return elementSize_; }
    uint32_t Count() const { return count_; }
    size_t ByteCount() const { return static_cast<size_t>(count_) * elementSize_; }

    // Inserts n elements from src before index (index == Count() appends).
    uint32_t Insert(uint32_t index, const void* src, uint32_t n);
    uint32_t Append(const void* src, uint32_t n) { return Insert(count_, src, n); }
    // Deletes up to n elements from index; returns how many were deleted.
    uint32_t Delete(uint32_t index, uint32_t n);
    // Copies up to n elements from index into dst; returns how many were copied.
    uint32_t Read(uint32_t index, void* dst, uint32_t n) const;
    // Overwrites up to n elements from index with src; returns how many were written.
    uint32_t Overwrite(uint32_t index, const void* src, uint32_t n);
    void Clear();

private:
    struct Block {
        std::vector<uint8_t> bytes;
        uint32_t Count(uint32_t elementSize) const {
            return static_cast<uint32_t>(bytes.size() / elementSize);
        }
    };
    struct Location {
        size_t block;
        uint32_t offset;  // element offset inside the block
    };

    Location Locate(uint32_t index) const;
    // Splits so that index starts a block; returns that block's position.
    size_t SplitAt(uint32_t index);

    uint32_t elementSize_;
    uint32_t blockCapacity_;  // elements per block
    uint32_t count_ = 0;
    std::vector<Block> blocks_;
    mutable Location lastHit_{0, 0};
    mutable uint32_t lastHitStart_ = 0;  // first element index of lastHit_.block
};

// A byte stream kept in a record array of single bytes.
class ByteArray : public RecordArray {
public:
    ByteArray() : RecordArray(1) {}
};

}  // namespace plat
