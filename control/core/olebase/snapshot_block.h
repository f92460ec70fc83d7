#pragma once
// The older snapshot block: a 32-bit total size, a 476-byte header, a 32-bit data length and the
// data. Splitting takes the data (and, when asked, the header) out of such a block.

#include <array>
#include <cstdint>

#include "platform/base/global_block.h"

namespace vlk {

inline constexpr uint32_t kSnapShotHeaderSize = 476;
inline constexpr uint32_t kSnapShotDataLengthOffset = 4 + kSnapShotHeaderSize;  // 480
inline constexpr uint32_t kSnapShotDataOffset = kSnapShotDataLengthOffset + 4;  // 484

// A new block with the data of `block`, and its header into `header` when given. The source is
// freed when `freeSource` is set (also when the split fails). Null when the block is shorter
// than its head or than the data length it gives, or the data is empty.
[[nodiscard]] plat::GlobalBlock SplitSnapShotBlock(plat::GlobalHandle block, std::array<uint8_t, kSnapShotHeaderSize>* header,
                                                   bool freeSource);

}  // namespace vlk
