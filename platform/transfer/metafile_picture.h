#pragma once
// Metafile pictures: a 16-byte block (mapping mode, x extent, y extent as signed 32-bit values,
// then the 32-bit handle of the metafile) that owns a metafile. A metafile here is a global
// block holding the bytes of a recorded picture (platform/gfx/picture_block.h); its "bits" are
// those bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/global_block.h"

namespace plat {

inline constexpr size_t kMetafilePictSize = 16;
inline constexpr int32_t MM_ANISOTROPIC = 8;

struct MetafilePict {
    int32_t mappingMode = 0;
    int32_t xExtent = 0;
    int32_t yExtent = 0;
    GlobalHandle metafile = 0;
};

// A metafile made of bits; null when they are not a recorded picture or memory runs out.
[[nodiscard]] GlobalBlock SetMetafileBits(std::span<const uint8_t> bits);
// The bits of a metafile; empty for a handle that is not a live block.
[[nodiscard]] std::vector<uint8_t> GetMetafileBits(GlobalHandle metafile);

// A picture block owning `metafile` (taken over also on failure, then freed); null when memory
// runs out or the handle does not fit the picture's 32-bit field.
[[nodiscard]] GlobalBlock MakeMetafilePict(const MetafilePict& fields, GlobalBlock metafile);
// The fields of a picture block; nothing when it is not a live block of 16 bytes at least.
[[nodiscard]] std::optional<MetafilePict> ReadMetafilePict(GlobalHandle picture);
// Frees the metafile a picture names, then the picture.
void FreeMetafilePict(GlobalHandle picture);
// A new picture with the same fields and a copy of its metafile; null when it cannot be made.
[[nodiscard]] GlobalBlock DuplicateMetafilePict(GlobalHandle picture);

}  // namespace plat
