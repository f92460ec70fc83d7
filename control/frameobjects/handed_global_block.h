#pragma once
// A global block an automation object hands its host as a long handle: the object keeps it, so a
// host that never frees it leaks nothing, until the next block of the same member replaces it or
// the object ends.

#include <cstdint>

#include "platform/util/global_memory.h"

namespace vlk {

class CHandedGlobalBlock {
public:
    CHandedGlobalBlock() = default;
    ~CHandedGlobalBlock() { Release(); }
    CHandedGlobalBlock(const CHandedGlobalBlock&) = delete;
    CHandedGlobalBlock& operator=(const CHandedGlobalBlock&) = delete;

    // Frees the block handed last.
    void Release() {
        if (block_ != 0) static_cast<void>(plat::GlobalFree(block_));
        block_ = 0;
    }
    // Keeps the block (after releasing the last) and answers its handle; a block whose handle a
    // long cannot carry is freed and answers 0.
    int32_t Hand(plat::GlobalHandle block) {
        Release();
        if (block > static_cast<plat::GlobalHandle>(INT32_MAX)) {
            static_cast<void>(plat::GlobalFree(block));
            return 0;
        }
        block_ = block;
        return static_cast<int32_t>(block);
    }

private:
    plat::GlobalHandle block_ = 0;
};

}  // namespace vlk
