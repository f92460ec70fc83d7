#pragma once
// A growable array of fixed-size records held in small bounded blocks, so that inserting or
// deleting in the middle of a long array moves at most one small block. A tree of block counts
// finds the block of a position in logarithmic time; blocks added at the end extend the tree, so
// appending and loading take time in proportion to what they add. Used for long texts, the
// record numbers of their attribute records and for journal byte streams (element size 1).
//
// Every operation reports how many elements it handled; 0 from Insert means nothing was
// inserted (a bad index, a count past the limit, or memory exhausted) and the array is
// unchanged.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/util/block_count_tree.h"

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
    [[nodiscard]] uint32_t Insert(uint32_t index, const void* src, uint32_t n);
    [[nodiscard]] uint32_t Append(const void* src, uint32_t n) { return Insert(count_, src, n); }
    // Deletes up to n elements from index; returns how many were deleted.
    uint32_t Delete(uint32_t index, uint32_t n);
    // Copies up to n elements from index into dst; returns how many were copied.
    [[nodiscard]] uint32_t Read(uint32_t index, void* dst, uint32_t n) const;
    // Overwrites up to n elements from index with src; returns how many were written.
    uint32_t Overwrite(uint32_t index, const void* src, uint32_t n);
    void Clear();

    // Number of blocks holding the elements; lets callers check that storage stays compact.
    size_t BlockCount() const { return blocks_.size(); }
    // Elements a block holds at most.
    uint32_t BlockCapacity() const { return blockCapacity_; }
    // How often the block-count tree was built over all blocks; appends and loads only extend
    // it, so callers can check that filling an array stays linear.
    uint64_t CountTreeBuilds() const { return countTree_.Builds(); }

private:
    struct Block {
        std::vector<uint8_t> bytes;
    };
    using Location = BlockCountTree::Position;

    uint32_t CountIn(size_t block) const {
        return static_cast<uint32_t>(blocks_[block].bytes.size() / elementSize_);
    }
    Location Locate(uint32_t index) const;
    // Makes room for count elements in a block without passing the block's capacity.
    void ReserveFor(Block& block, uint32_t count) const;
    struct Run {
        const uint8_t* data;
        uint32_t count;  // elements
    };

    // Inserts n elements at `at` when they do not fit in its block: in the last block it fills
    // the block and adds full ones; elsewhere the block's elements and the new ones are spread
    // evenly over it and fresh blocks after it.
    void InsertSpilling(Location at, const uint8_t* src, uint32_t n);
    // Adds a block at the end and its count-tree entry; block room must be reserved.
    void AppendBlock(Block&& block);
    // Copies the runs, in order and leaving out their first `skip` elements, into new blocks:
    // full ones, or of even sizes.
    std::vector<Block> CutIntoBlocks(std::initializer_list<Run> runs, uint32_t skip, bool evenly) const;
    // Makes room for blockCount blocks and their count tree.
    void ReserveBlockRoom(size_t blockCount);
    // Joins a block under a quarter full with its smaller neighbour; true when blocks were joined.
    bool MergeSmallBlock(size_t block);

    // The block-count tree, rebuilt when blocks come or go.
    void RebuildCountTree();

    void ForgetLastHit() const { lastHitBlock_ = SIZE_MAX; }

    uint32_t elementSize_;
    uint32_t blockCapacity_;  // elements per block
    uint32_t count_ = 0;
    std::vector<Block> blocks_;
    BlockCountTree countTree_;
    // The block of the last lookup and its first element index, for sequential access.
    mutable size_t lastHitBlock_ = SIZE_MAX;
    mutable uint32_t lastHitStart_ = 0;
};

// A byte stream kept in a record array of single bytes.
class ByteArray : public RecordArray {
public:
    ByteArray() : RecordArray(1) {}
};

}  // namespace plat
