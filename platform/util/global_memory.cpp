#include "platform/util/global_memory.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace plat {

namespace {

struct Block {
    std::unique_ptr<std::byte[]> bytes;
    size_t size = 0;
    uint32_t locks = 0;
};

struct BlockTable {
    std::mutex mutex;
    std::map<GlobalHandle, Block> blocks;
    GlobalHandle last = 0;
};

BlockTable& Blocks() {
    static BlockTable table;
    return table;
}

}  // namespace

GlobalHandle GlobalAlloc(size_t size) {
    if (size == 0) return 0;
    BlockTable& table = Blocks();
    try {
        Block block{std::make_unique<std::byte[]>(size), size, 0};
        const std::lock_guard lock(table.mutex);
        const GlobalHandle handle = ++table.last;
        table.blocks.emplace(handle, std::move(block));
        return handle;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void* GlobalLock(GlobalHandle block) {
    BlockTable& table = Blocks();
    const std::lock_guard lock(table.mutex);
    const auto found = table.blocks.find(block);
    if (found == table.blocks.end()) return nullptr;
    ++found->second.locks;
    return found->second.bytes.get();
}

bool GlobalUnlock(GlobalHandle block) {
    BlockTable& table = Blocks();
    const std::lock_guard lock(table.mutex);
    const auto found = table.blocks.find(block);
    if (found == table.blocks.end() || found->second.locks == 0) return false;
    --found->second.locks;
    return true;
}

bool GlobalFree(GlobalHandle block) {
    BlockTable& table = Blocks();
    const std::lock_guard lock(table.mutex);
    return table.blocks.erase(block) == 1;
}

size_t GlobalSize(GlobalHandle block) {
    BlockTable& table = Blocks();
    const std::lock_guard lock(table.mutex);
    const auto found = table.blocks.find(block);
    return found == table.blocks.end() ? 0 : found->second.size;
}

}  // namespace plat
