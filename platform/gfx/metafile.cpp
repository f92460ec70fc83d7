#include "platform/gfx/metafile.h"

#include "platform/util/byte_order.h"
#include "platform/util/handle_table.h"
#include "platform/util/process_wide.h"

namespace plat::gfx {
namespace {

HandleTable<std::shared_ptr<const Picture>>& Metafiles() {
    static ProcessWide<HandleTable<std::shared_ptr<const Picture>>> table;
    return *table;
}

}  // namespace

MetafileHandle AddMetafile(std::shared_ptr<const Picture> picture) {
    if (!picture) return 0;
    const uintptr_t handle = Metafiles().Add(std::move(picture));
    // Handles count up from 1; one beyond 32 bits would never be asked for in a process's life,
    // but is refused rather than cut.
    if (handle > UINT32_MAX) {
        Metafiles().Remove(handle);
        return 0;
    }
    return static_cast<MetafileHandle>(handle);
}

std::shared_ptr<const Picture> GetMetafile(MetafileHandle metafile) {
    return Metafiles().With(metafile, std::shared_ptr<const Picture>{},
                            [](const std::shared_ptr<const Picture>& picture) { return picture; });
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
    if (GlobalSize(block) < kMetafilePictSize) return std::nullopt;
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes) return std::nullopt;
    const MetafilePict pict{LoadLittle<int32_t>(bytes), LoadLittle<int32_t>(bytes + 4), LoadLittle<int32_t>(bytes + 8),
                            LoadLittle<uint32_t>(bytes + 12)};
    static_cast<void>(GlobalUnlock(block));
    return pict;
}

bool FreeMetafilePictBlock(GlobalHandle block) {
    if (const auto pict = ReadMetafilePictBlock(block)) DeleteMetafile(pict->metafile);
    return GlobalFree(block);
}

}  // namespace plat::gfx
