/*
 * Handles a metafile picture: a global block of four little-endian 32-bit fields, the last of
 * which is the handle of a second block with the metafile's bits. Making a picture takes over that
 * second block, freeing releases both, and duplicating copies both.
 */
#include "platform/transfer/metafile_picture.h"

#include "platform/gfx/picture_block.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"

namespace plat {

GlobalBlock SetMetafileBits(std::span<const uint8_t> bits) {
    if (!gfx::ReadPictureBlock(bits)) return {};
    return GlobalBlock::CopyOf(bits);
}

std::vector<uint8_t> GetMetafileBits(GlobalHandle metafile) { return GlobalBytes(metafile); }

GlobalBlock MakeMetafilePict(const MetafilePict& fields, GlobalBlock metafile) {
    // The handle is stored in 32 bits, so a wider one is refused rather than cut short.
    if (!metafile || metafile.Get() > UINT32_MAX) return {};
    GlobalBlock picture = GlobalBlock::Allocate(kMetafilePictSize);
    if (!picture) return {};
    uint8_t bytes[kMetafilePictSize] = {};
    StoreLittle<int32_t>(bytes + 0, fields.mappingMode);
    StoreLittle<int32_t>(bytes + 4, fields.xExtent);
    StoreLittle<int32_t>(bytes + 8, fields.yExtent);
    // Ownership passes to the picture only here, after its allocation has succeeded; until then
    // the parameter still holds the metafile.
    StoreLittle<uint32_t>(bytes + 12, static_cast<uint32_t>(metafile.Release()));
    static_cast<void>(picture.Write(bytes));  // the block was made to hold them
    return picture;
}

std::optional<MetafilePict> ReadMetafilePict(GlobalHandle picture) {
    const std::vector<uint8_t> bytes = GlobalBytes(picture);
    if (bytes.size() < kMetafilePictSize) return std::nullopt;
    return MetafilePict{LoadLittle<int32_t>(bytes.data()), LoadLittle<int32_t>(bytes.data() + 4),
                        LoadLittle<int32_t>(bytes.data() + 8), LoadLittle<uint32_t>(bytes.data() + 12)};
}

void FreeMetafilePict(GlobalHandle picture) {
    // The fields must be read before the picture is freed, as the metafile's handle is kept only
    // in them.
    if (const std::optional<MetafilePict> fields = ReadMetafilePict(picture)) {
        static_cast<void>(GlobalFree(fields->metafile));  // a handle that is no block frees nothing
    }
    static_cast<void>(GlobalFree(picture));
}

GlobalBlock DuplicateMetafilePict(GlobalHandle picture) {
    const std::optional<MetafilePict> fields = ReadMetafilePict(picture);
    if (!fields) return {};
    // The old handle in the fields is ignored and the copy's own is written. Bits that are no
    // readable picture give an empty block, and so an empty result.
    return MakeMetafilePict(*fields, SetMetafileBits(GetMetafileBits(fields->metafile)));
}

}  // namespace plat
