/*
 * Copies bytes into and out of an owned global block, keeping it locked only while each copy runs.
 */
#include "platform/base/global_block.h"

#include <cstring>

namespace plat {

GlobalBlock GlobalBlock::CopyOf(std::span<const uint8_t> bytes) {
    GlobalBlock block = Allocate(bytes.size());
    if (block && !block.Write(bytes)) block.Reset();
    return block;
}

std::vector<uint8_t> GlobalBlock::Bytes() const {
    std::vector<uint8_t> bytes;
    if (!handle_) return bytes;
    const size_t size = GlobalSize(handle_);
    if (const auto* data = static_cast<const uint8_t*>(GlobalLock(handle_))) {
        bytes.assign(data, data + size);
        (void)GlobalUnlock(handle_);
    }
    return bytes;
}

bool GlobalBlock::Write(std::span<const uint8_t> bytes) {
    if (!handle_ || bytes.size() > GlobalSize(handle_)) return false;
    auto* data = static_cast<uint8_t*>(GlobalLock(handle_));
    if (!data) return false;
    // An empty span may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    (void)GlobalUnlock(handle_);
    return true;
}

void GlobalBlock::Reset(GlobalHandle owned) {
    // Passing in the handle already held must not free it, or handle_ would name a freed block.
    if (handle_ && handle_ != owned) (void)GlobalFree(handle_);
    handle_ = owned;
}

}  // namespace plat
