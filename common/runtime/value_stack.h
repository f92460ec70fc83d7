#pragma once
// The runtime's value stack: one per process, a run of CMacroValue slots with a top (the first
// free slot) and a capacity. Slots live in fixed blocks that never move, so the address of a
// slot stays valid while the stack grows under it. Slots at or above the top are empty.

#include <cstdint>
#include <memory>
#include <vector>

#include "common/macro_value.h"

namespace kelto::runtime {

class ValueStack {
public:
    // More slots than any chain of nested calls needs; reserving beyond raises out-of-memory.
    static constexpr uint32_t kMaxSlots = 1u << 20;

    uint32_t Top() const { return top_; }
    uint32_t Capacity() const { return static_cast<uint32_t>(blocks_.size()) * kBlockSlots; }
    CMacroValue& Slot(uint32_t index) { return blocks_[index / kBlockSlots][index % kBlockSlots]; }

    // Makes room for slots up to `newTop`, moves the top there and answers the old top.
    uint32_t Grow(uint32_t newTop);
    // Raises the top by `count` within the capacity and answers the old top.
    uint32_t Raise(uint32_t count);
    // Releases the slots from the top down to `base`, last first, and lowers the top to it.
    void Pop(uint32_t base);

private:
    static constexpr uint32_t kBlockSlots = 256;

    std::vector<std::unique_ptr<CMacroValue[]>> blocks_;
    uint32_t top_ = 0;
};

ValueStack& TheValueStack();

}  // namespace kelto::runtime
