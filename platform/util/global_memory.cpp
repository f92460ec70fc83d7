/*
 * Keeps byte blocks in one table for the whole process and reaches them through callbacks that run
 * under the table's lock, so that changes to a block's lock count never overlap. The count only
 * pairs locks with unlocks and does not hold back a release.
 */
#include "platform/util/global_memory.h"

#include <memory>
#include <new>

#include "platform/util/handle_table.h"
#include "platform/util/process_wide.h"

namespace plat {

namespace {

struct Block {
    std::unique_ptr<std::byte[]> bytes;
    size_t size = 0;
    uint32_t locks = 0;
};

HandleTable<Block>& Blocks() {
    static plat::ProcessWide<HandleTable<Block>> table;
    return *table;
}

}  // namespace

GlobalHandle GlobalAlloc(size_t size) {
    if (size == 0) return 0;
    try {
        return Blocks().Add(Block{std::make_unique<std::byte[]>(size), size, 0});
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void* GlobalLock(GlobalHandle block) {
    return Blocks().With(block, static_cast<void*>(nullptr), [](Block& found) -> void* {
        ++found.locks;
        // The pointer is used after the table's lock is gone; it stays good until GlobalFree
        // destroys the block.
        return found.bytes.get();
    });
}

bool GlobalUnlock(GlobalHandle block) {
    return Blocks().With(block, false, [](Block& found) {
        if (found.locks == 0) return false;
        --found.locks;
        return true;
    });
}

bool GlobalFree(GlobalHandle block) { return Blocks().Remove(block); }

size_t GlobalSize(GlobalHandle block) {
    return Blocks().With(block, size_t{0}, [](const Block& found) { return found.size; });
}

}  // namespace plat
