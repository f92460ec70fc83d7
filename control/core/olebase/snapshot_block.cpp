#include "control/core/olebase/snapshot_block.h"

#include <algorithm>
#include <span>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

plat::GlobalBlock SplitBytes(std::span<const uint8_t> bytes, std::array<uint8_t, kSnapShotHeaderSize>* header) {
    uint32_t length = 0;
    if (!plat::LoadAt<plat::ByteOrder::kLittle>(bytes, kSnapShotDataLengthOffset, length)) return {};
    if (!plat::FitsAt(bytes.size(), kSnapShotDataOffset, length)) return {};
    plat::GlobalBlock data = plat::GlobalBlock::CopyOf(bytes.subspan(kSnapShotDataOffset, length));
    if (data && header != nullptr) std::copy_n(bytes.begin() + 4, kSnapShotHeaderSize, header->begin());
    return data;
}

}  // namespace

plat::GlobalBlock SplitSnapShotBlock(plat::GlobalHandle block, std::array<uint8_t, kSnapShotHeaderSize>* header,
                                     bool freeSource) {
    plat::GlobalBlock data;
    const size_t size = plat::GlobalSize(block);
    if (const auto* bytes = static_cast<const uint8_t*>(plat::GlobalLock(block))) {
        data = SplitBytes({bytes, size}, header);
        static_cast<void>(plat::GlobalUnlock(block));  // locked just above
    }
    if (freeSource) static_cast<void>(plat::GlobalFree(block));  // a handle that is no block frees nothing
    return data;
}

}  // namespace vlk
