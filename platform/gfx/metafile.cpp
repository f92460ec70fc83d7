/*
 * Gives out numeric handles for shared pictures with an optional palette, and packs such a handle
 * with its mapping mode and extent into a block of global memory and back. The table entries hold
 * shared pointers, so what a getter returned stays usable after the handle is deleted. A block
 * holds just the handle's number, not a reference, so it can still be read when its metafile is
 * gone.
 */
#include "platform/gfx/metafile.h"

#include <new>
#include <utility>

#include "platform/util/byte_order.h"
#include "platform/util/handle_table.h"
#include "platform/util/process_wide.h"

namespace plat::gfx {
namespace {

struct HeldMetafile {
    std::shared_ptr<const Picture> picture;
    std::shared_ptr<const PaletteEntries> palette;  // null: the picture selects none
};

HandleTable<HeldMetafile>& Metafiles() {
    static ProcessWide<HandleTable<HeldMetafile>> table;
    return *table;
}

// The entry's handle must fit the 32-bit field of the picture block. An entry whose handle does
// not fit is taken out again, since no caller could ever name it to delete it.
MetafileHandle AddHeldMetafile(HeldMetafile held) {
    const uintptr_t handle = Metafiles().Add(std::move(held));
    // Handles count up from 1; one beyond 32 bits would never be asked for in a process's life,
    // but is refused rather than cut.
    if (handle > UINT32_MAX) {
        Metafiles().Remove(handle);
        return 0;
    }
    return static_cast<MetafileHandle>(handle);
}

}  // namespace

// Refusing a null picture here keeps every entry's picture non-null, and DuplicateMetafile relies
// on that to tell a live handle from a dead one.
MetafileHandle AddMetafile(std::shared_ptr<const Picture> picture) {
    return picture ? AddHeldMetafile({std::move(picture), nullptr}) : 0;
}

MetafileHandle DuplicateMetafile(MetafileHandle metafile) {
    // Copies the two pointers, not the picture or palette behind them. Giving one handle another
    // palette later replaces that entry's pointer and leaves the duplicate as it was.
    const HeldMetafile held = Metafiles().With(metafile, HeldMetafile{}, [](const HeldMetafile& entry) { return entry; });
    return held.picture ? AddHeldMetafile(held) : 0;
}

std::shared_ptr<const Picture> GetMetafile(MetafileHandle metafile) {
    return Metafiles().With(metafile, std::shared_ptr<const Picture>{}, [](const HeldMetafile& held) { return held.picture; });
}

std::shared_ptr<const PaletteEntries> GetMetafilePalette(MetafileHandle metafile) {
    return Metafiles().With(metafile, std::shared_ptr<const PaletteEntries>{},
                            [](const HeldMetafile& held) { return held.palette; });
}

bool SetMetafilePalette(MetafileHandle metafile, PaletteEntries palette) {
    try {
        std::shared_ptr<const PaletteEntries> held;
        // The new palette is allocated before the entry is touched, so running out of memory
        // leaves the old one selected. An empty palette leaves held null, which is how an entry
        // says that it selects none.
        if (!palette.empty()) held = std::make_shared<const PaletteEntries>(std::move(palette));
        return Metafiles().With(metafile, false, [&held](HeldMetafile& entry) {
            entry.palette = std::move(held);
            return true;
        });
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool DeleteMetafile(MetafileHandle metafile) { return Metafiles().Remove(metafile); }

size_t LiveMetafileCount() { return Metafiles().Count(); }

GlobalHandle MakeMetafilePictBlock(const MetafilePict& pict) {
    const GlobalHandle block = GlobalAlloc(kMetafilePictSize);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    if (!bytes) return 0;
    StoreLittle<int32_t>(bytes, pict.mappingMode);
    StoreLittle<int32_t>(bytes + 4, pict.xExt);
    StoreLittle<int32_t>(bytes + 8, pict.yExt);
    StoreLittle<uint32_t>(bytes + 12, pict.metafile);
    static_cast<void>(GlobalUnlock(block));
    return block;
}

std::optional<MetafilePict> ReadMetafilePictBlock(GlobalHandle block) {
    // The size is checked first because the loads below read up to byte 15 of the block.
    if (GlobalSize(block) < kMetafilePictSize) return std::nullopt;
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes) return std::nullopt;
    const MetafilePict pict{LoadLittle<int32_t>(bytes), LoadLittle<int32_t>(bytes + 4), LoadLittle<int32_t>(bytes + 8),
                            LoadLittle<uint32_t>(bytes + 12)};
    static_cast<void>(GlobalUnlock(block));
    return pict;
}

bool FreeMetafilePictBlock(GlobalHandle block) {
    // The handle has to be read while the block still exists. A block too small to hold a
    // description deletes no metafile, and the result is that of GlobalFree alone.
    if (const auto pict = ReadMetafilePictBlock(block)) DeleteMetafile(pict->metafile);
    return GlobalFree(block);
}

}  // namespace plat::gfx
