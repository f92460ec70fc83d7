#pragma once
// Metafiles by handle, and the metafile picture block that carries one through the clipboard
// and data transfers. A metafile is a recorded picture (picture.h), with the palette it selects,
// kept in a process-wide table: handles are never 0 and never reused, so a stale or forged
// handle is refused. The block is 16 bytes of global memory, little-endian: the mapping mode,
// the extent (x, y; hundredths of a millimetre for the two metric modes here) and the
// metafile's handle.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gfx/device_bitmap.h"
#include "platform/gfx/picture.h"
#include "platform/util/global_memory.h"

namespace plat::gfx {

using MetafileHandle = uint32_t;

// Mapping modes a metafile picture names.
inline constexpr int32_t kMappingHiMetric = 3;     // MM_HIMETRIC
inline constexpr int32_t kMappingAnisotropic = 8;  // MM_ANISOTROPIC

// Keeps the picture under a new handle (selecting no palette); 0 for a null picture or when
// memory runs out.
[[nodiscard]] MetafileHandle AddMetafile(std::shared_ptr<const Picture> picture);
// The picture of a live handle; null for any other.
std::shared_ptr<const Picture> GetMetafile(MetafileHandle metafile);
// The palette the picture of a live handle selects; null when it selects none or the handle is
// not live. The palette lives with the handle: a metafile's bits (its picture block) do not
// carry it.
std::shared_ptr<const PaletteEntries> GetMetafilePalette(MetafileHandle metafile);
// The picture of a live handle and the palette it selects under a new handle; 0 for a handle
// that is not live or when memory runs out.
[[nodiscard]] MetafileHandle DuplicateMetafile(MetafileHandle metafile);
// Makes the picture of a live handle select the palette (none when empty); false when the handle
// is not live or memory runs out.
bool SetMetafilePalette(MetafileHandle metafile, PaletteEntries palette);
// Lets the handle go (the picture lives on with those who still hold it); false when not live.
bool DeleteMetafile(MetafileHandle metafile);
size_t LiveMetafileCount();

struct MetafilePict {
    int32_t mappingMode = kMappingAnisotropic;
    int32_t xExt = 0;
    int32_t yExt = 0;
    MetafileHandle metafile = 0;
};
inline constexpr size_t kMetafilePictSize = 16;

// A new block holding the description; 0 when memory runs out.
[[nodiscard]] GlobalHandle MakeMetafilePictBlock(const MetafilePict& pict);
// The description in a block; nullopt for a handle that is not a live block of at least 16 bytes.
std::optional<MetafilePict> ReadMetafilePictBlock(GlobalHandle block);
// Frees the block and the metafile it names; false when the block is not live.
bool FreeMetafilePictBlock(GlobalHandle block);

}  // namespace plat::gfx
