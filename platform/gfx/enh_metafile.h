#pragma once
// Enhanced metafiles by handle: a recording kept as its bytes (a picture block,
// picture_block.h, so that it travels unchanged), its frame rectangle in hundredths of a
// millimetre and the palette entries it carries (none for most). They are kept
// in a process-wide table: handles are never 0 and never reused, so a stale or forged handle is
// refused. A transfer medium of kind enhanced metafile holds the handle in its GDI-object slot.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/device_bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/picture_block.h"

namespace plat::gfx {

using EnhMetafileHandle = uintptr_t;

struct EnhMetafile {
    std::vector<uint8_t> recording;  // a picture block
    Rect frame;                      // hundredths of a millimetre
    PaletteEntries palette;
};

// Keeps the metafile under a new handle; 0 for a recording that is not a picture block, a frame
// with a side below 1, or when memory runs out.
[[nodiscard]] EnhMetafileHandle AddEnhMetafile(EnhMetafile metafile);
// The metafile of a live handle; null for any other.
std::shared_ptr<const EnhMetafile> GetEnhMetafile(EnhMetafileHandle handle);
// The same metafile under a new handle; 0 for a handle that is not live.
[[nodiscard]] EnhMetafileHandle DuplicateEnhMetafile(EnhMetafileHandle handle);
bool DeleteEnhMetafile(EnhMetafileHandle handle);
size_t LiveEnhMetafileCount();

}  // namespace plat::gfx
