#pragma once
// The element counts of a sequence of blocks, kept in a Fenwick tree: the block that holds the
// i-th element is found in logarithmic time, a block's count changes in logarithmic time, and
// a block added at the end extends the tree without rebuilding it.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class BlockCountTree {
public:
    struct Position {
        size_t block;     // BlockCount() when index lies past the last element
        uint32_t offset;  // element offset inside the block
    };

    size_t BlockCount() const { return tree_.size(); }
    // How often the tree was built over all blocks.
    uint64_t Builds() const { return builds_; }

    // Makes room for blockCount blocks (raises std::bad_alloc), so that Rebuild and Append up to
    // that many blocks cannot fail. Room grows geometrically, as blocks mostly come one at a time.
    void Reserve(size_t blockCount) {
        if (tree_.capacity() < blockCount) tree_.reserve(std::max(blockCount, 2 * tree_.capacity()));
    }
    // Builds the tree over blocks 0 .. blockCount - 1, counting each with countOf(block).
    template <class CountFn>
    void Rebuild(size_t blockCount, CountFn countOf) {
        ++builds_;
        tree_.resize(blockCount);
        for (size_t i = 0; i < blockCount; ++i) tree_[i] = countOf(i);
        for (size_t i = 1; i <= blockCount; ++i) {
            const size_t parent = i + (i & (0 - i));
            if (parent <= blockCount) tree_[parent - 1] += tree_[i - 1];
        }
    }
    // Adds a block of count elements at the end: the new entry sums the block and the entries
    // below it that its range covers, amortised constant work per block.
    void Append(uint32_t count) {
        const size_t entry = tree_.size() + 1;  // 1-based
        uint32_t sum = count;
        for (size_t child = entry - 1; child > entry - (entry & (0 - entry)); child -= child & (0 - child)) {
            sum += tree_[child - 1];
        }
        tree_.push_back(sum);
    }
    // Changes a block's count by delta (which wraps around for removals: the sums stay exact
    // modulo 2^32).
    void Add(size_t block, uint32_t delta) {
        for (size_t i = block + 1; i <= tree_.size(); i += i & (0 - i)) tree_[i - 1] += delta;
    }
    // The last block whose preceding blocks hold at most index elements, and the offset there.
    Position Find(uint32_t index) const {
        size_t position = 0;
        uint32_t left = index;
        for (size_t step = std::bit_floor(tree_.size()); step > 0; step >>= 1) {
            if (position + step <= tree_.size() && tree_[position + step - 1] <= left) {
                position += step;
                left -= tree_[position - 1];
            }
        }
        return {position, left};
    }
    void Clear() { tree_.clear(); }

private:
    std::vector<uint32_t> tree_;
    uint64_t builds_ = 0;
};

}  // namespace plat
