#pragma once
// An array of 32-bit values held as runs of equal values, in small bounded blocks of runs: a
// long array whose values come in long runs (the record numbers of a text's characters, which
// keep one record over long stretches) takes a few bytes a run instead of four an element. A
// tree of block counts finds the block of a position in logarithmic time, and one block's runs
// are scanned from there; inserting or removing moves at most one block's runs. Two neighbouring
// runs never hold the same value.
//
// Every operation reports what it handled; an Insert that fails (a bad index, a count past the
// limit, memory exhausted) changes nothing, and removing and reading never fail.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/util/block_count_tree.h"

namespace plat {

class RunLengthArray {
public:
    // Largest element count an array may hold; positions are 32-bit signed elsewhere.
    static constexpr uint32_t kMaxCount = 0x7FFFFFFF;

    uint32_t Count() const { return count_; }
    // Runs held, for callers that check that storage stays compact.
    size_t RunCount() const;

    // Inserts n copies of value before index (index == Count() appends); false, with nothing
    // changed, when nothing could be inserted.
    [[nodiscard]] bool Insert(uint32_t index, uint32_t value, uint32_t n);
    // Removes up to n elements from index, handing each removed stretch to take(value, count)
    // first; the number removed.
    using TakeFn = std::function<void(uint32_t value, uint32_t count)>;
    uint32_t Delete(uint32_t index, uint32_t n, const TakeFn& take);
    // The runs of [index, index + n), each handed to emit(value, count) in order; the number of
    // elements handed out.
    template <class EmitFn>
    uint32_t ReadRuns(uint32_t index, uint32_t n, EmitFn emit) const;
    void Clear();

private:
    struct Run {
        uint32_t value;
        uint32_t length;
    };
    struct Block {
        std::vector<Run> runs;  // room for kBlockRuns taken when the block is made
        uint32_t length = 0;    // elements
    };
    // A place in the runs: block, run in it and element offset in that run; the end of the
    // array is one past the last run of the last block.
    struct Place {
        size_t block;
        size_t run;
        uint32_t offset;
    };

    // Runs a block holds at most.
    static constexpr size_t kBlockRuns = 256;

    // The place of element index (index < Count()), or of the end for index == Count().
    Place Locate(uint32_t index) const;
    // The place of the run before a place at a run's start; false at the array's start.
    bool RunBefore(const Place& at, Place& before) const;
    // Inserts runs at a place in its block, which has room for them.
    void PutRuns(const Place& at, std::initializer_list<Run> runs);
    // Room for one more block (raises std::bad_alloc).
    void ReserveBlock();
    // A new block after `block` that takes the upper half of its runs (raises std::bad_alloc,
    // changing nothing).
    void SplitBlock(size_t block);
    // A new block at the end holding one run (raises std::bad_alloc, changing nothing).
    void AppendBlock(Run run);
    // Joins the runs on either side of element index when they hold the same value.
    void JoinAt(uint32_t index);
    // Takes `delta` elements onto a block's count (wrapping for removals).
    void AddToBlock(size_t block, uint32_t delta);
    void RemoveBlock(size_t block);
    void RebuildTree();

    std::vector<Block> blocks_;
    BlockCountTree tree_;
    uint32_t count_ = 0;
};

template <class EmitFn>
uint32_t RunLengthArray::ReadRuns(uint32_t index, uint32_t n, EmitFn emit) const {
    if (index >= count_) return 0;
    n = std::min(n, count_ - index);
    Place at = Locate(index);
    for (uint32_t left = n; left > 0;) {
        const Run& run = blocks_[at.block].runs[at.run];
        const uint32_t taken = std::min(left, run.length - at.offset);
        emit(run.value, taken);
        left -= taken;
        at.offset = 0;
        if (++at.run == blocks_[at.block].runs.size()) {
            ++at.block;
            at.run = 0;
        }
    }
    return n;
}

}  // namespace plat
