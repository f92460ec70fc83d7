#pragma once
// The older snapshot block, the payload of "VLSnapShot": a 32-bit total size (the data length
// plus 485), a 476-byte header, a 32-bit data length, the data and one spare byte. The data is
// the image of a container in memory (here a compound-file image) that holds either an older
// picture (the stream "Picture") or a whole storage (the storage "Data").

#include <array>
#include <cstdint>
#include <span>

#include "platform/base/global_block.h"
#include "platform/gfx/geometry.h"
#include "platform/storage/storage.h"

namespace vlk {

inline constexpr uint32_t kSnapShotHeaderSize = 476;
inline constexpr uint32_t kSnapShotDataLengthOffset = 4 + kSnapShotHeaderSize;  // 480
inline constexpr uint32_t kSnapShotDataOffset = kSnapShotDataLengthOffset + 4;  // 484
// What a block holds beyond its data: size, header, data length and the spare byte.
inline constexpr uint32_t kSnapShotBlockOverhead = kSnapShotDataOffset + 1;  // 485

using SnapShotHeader = std::array<uint8_t, kSnapShotHeaderSize>;

// A new block with the data of `block`, and its header into `header` when given. The source is
// freed when `freeSource` is set (also when the split fails). Null when the block is shorter
// than its head or than the data length it gives, or the data is empty.
[[nodiscard]] plat::GlobalBlock SplitSnapShotBlock(plat::GlobalHandle block, SnapShotHeader* header, bool freeSource);

// A block of the data length plus 485 bytes: size, the header copied, data length, data.
// Null for empty data or when memory runs out.
[[nodiscard]] plat::GlobalBlock BuildOldSnapShot(std::span<const uint8_t> data, const SnapShotHeader& header);
// The header made for a picture of the given extent in 1/40 mm (1, 476, 32, frame at 0, 0);
// all zero without an extent.
[[nodiscard]] SnapShotHeader DefaultSnapShotHeader(const plat::gfx::Size* extent);
// The frame a header gives: left, top, left + width, top + height.
[[nodiscard]] plat::gfx::Rect SnapShotFrame(const SnapShotHeader& header);

// An older picture wrapped into a block, with the given header or the default one for the
// picture's measured extent (all zero when it cannot be measured). Null on failure.
[[nodiscard]] plat::GlobalBlock WrapPicture(std::span<const uint8_t> oldPicture, const SnapShotHeader* header);
// The older picture inside a block, its header's frame into `frame` when given (reported also
// when the picture cannot be read back). Null when the block holds no picture.
[[nodiscard]] plat::GlobalBlock UnwrapPicture(plat::GlobalHandle block, plat::gfx::Rect* frame);
// The data part of a block holding a copy of the storage; null on failure.
[[nodiscard]] plat::GlobalBlock WrapStorage(plat::IStorage* storage);
// The storage held in the data of a block, for reading; null when the data holds none.
[[nodiscard]] plat::ComPtr<plat::IStorage> OpenOldSnapShotStorage(std::span<const uint8_t> data);

}  // namespace vlk
