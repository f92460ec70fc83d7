/*
 * Writes metafile and DIB pictures as OLE 1 presentation records and reads the metafile kind back.
 * Both writers build the head with Head and send it before the data. The reader goes through the
 * stream strictly forwards, checking each part before it relies on the next, so a failure leaves
 * the stream somewhere inside the record.
 */
#include "control/core/olebase/ole1_picture_record.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_store.h"
#include "platform/gfx/metafile.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The explicit length makes the view count the NUL: 12 letters and the NUL are 13 bytes, the
// length written to and expected from the record.
constexpr std::string_view kMetafileClass{"METAFILEPICT", 13};  // with its NUL
constexpr std::string_view kDibClass{"DIB", 4};
// Together with the 8 bytes of fields before the bits, this makes up the 26 of kOle1MetafileExtra.
constexpr size_t kMetafileTrailer = 18;

std::optional<uint32_t> ReadU32(plat::IStream* stream) {
    uint8_t bytes[4];
    if (!ReadStreamBytes(stream, bytes)) return std::nullopt;
    return plat::LoadLittle<uint32_t>(bytes);
}

// The record's head: version, format, class name, width, height and data size.
std::vector<uint8_t> Head(std::string_view className, int32_t width, int32_t height, uint64_t dataSize) {
    std::vector<uint8_t> head;
    plat::LittleEndianAppender out(head);
    out.Append(kOle1Version);
    out.Append(kOle1PresentationFormat);
    out.Append(static_cast<uint32_t>(className.size()));
    out.AppendBytes({reinterpret_cast<const uint8_t*>(className.data()), className.size()});
    out.Append(width);
    out.Append(height);
    out.Append(static_cast<uint32_t>(dataSize));
    return head;
}

// Failure answers 0, so a data size checked against it is refused.
uint64_t Remaining(plat::IStream* stream) {
    uint64_t at = 0;
    if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_CUR, &at))) return 0;
    const uint64_t size = GetStreamSize(stream);
    return size > at ? size - at : 0;
}

}  // namespace

bool WriteOle1MetafileRecord(plat::IStream* stream, plat::GlobalHandle metafilePict) {
    const std::optional<plat::gfx::MetafilePict> picture = plat::gfx::ReadMetafilePictBlock(metafilePict);
    if (stream == nullptr || !picture) return false;
    try {
        // The bits are made for an extent of at least 1 each way, while the record keeps the
        // picture's own values.
        const plat::gfx::Size extent{std::max(picture->xExt, 1), std::max(picture->yExt, 1)};
        const std::vector<uint8_t> bits = GetMetafileBits(picture->metafile, extent);
        // The limit leaves room for the 26 extra bytes, so the data size still fits its 32-bit
        // field.
        if (bits.empty() || bits.size() > UINT32_MAX - kOle1MetafileExtra) return false;
        std::vector<uint8_t> data;
        plat::LittleEndianAppender out(data);
        out.Append(static_cast<uint16_t>(picture->mappingMode));
        out.Append(static_cast<uint16_t>(picture->xExt));
        out.Append(static_cast<uint16_t>(picture->yExt));
        out.Append(uint16_t{0});
        out.AppendBytes(bits);
        // Appends the trailer as zeros. For 100 bytes of bits the data is 8 + 100 + 18 = 126
        // bytes.
        data.resize(data.size() + kMetafileTrailer, 0);
        return WriteStreamBytes(stream, Head(kMetafileClass, picture->xExt, picture->yExt, data.size())) && WriteStreamBytes(stream, data);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WriteOle1DibRecord(plat::IStream* stream, std::span<const uint8_t> dib, plat::gfx::Size extent) {
    if (stream == nullptr || dib.empty() || dib.size() > UINT32_MAX) return false;
    try {
        // An extent of 500 by 300 is written as 500 and -300. The data follows only if the head
        // was written whole.
        return WriteStreamBytes(stream, Head(kDibClass, extent.width, -extent.height, dib.size())) && WriteStreamBytes(stream, dib);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

plat::GlobalBlock ReadOle1MetafileRecord(plat::IStream* stream) {
    if (stream == nullptr) return {};
    const std::optional<uint32_t> version = ReadU32(stream);
    const std::optional<uint32_t> format = version ? ReadU32(stream) : std::nullopt;
    const std::optional<uint32_t> nameLength = format ? ReadU32(stream) : std::nullopt;
    // A failed read leaves its value empty, which compares unequal to the expected number, so
    // short streams also end here.
    if (version != kOle1Version || format != kOle1PresentationFormat || nameLength != kMetafileClass.size()) return {};
    std::array<uint8_t, kMetafileClass.size() + 12> nameAndSizes{};  // the name, width, height, data size
    if (!ReadStreamBytes(stream, nameAndSizes)) return {};
    // The data size is the last of the three numbers, 13 + 8 = 21 bytes into the 25 read.
    const uint32_t dataSize = plat::LoadLittle<uint32_t>(nameAndSizes.data() + kMetafileClass.size() + 8);
    // Checked before the buffer is allocated, so a huge size in the record can't ask for more
    // memory than the stream has bytes.
    if (dataSize < kOle1MetafileExtra || dataSize > Remaining(stream)) return {};
    uint8_t fields[8];
    if (!ReadStreamBytes(stream, fields)) return {};
    try {
        std::vector<uint8_t> bits(dataSize - kOle1MetafileExtra);
        if (!ReadStreamBytes(stream, bits)) return {};
        uint8_t trailer[kMetafileTrailer];
        if (!ReadStreamBytes(stream, trailer)) return {};
        // The picture takes its extents from these signed 16-bit fields, not from the width and
        // height in the head.
        const plat::gfx::Size extent{plat::LoadLittle<int16_t>(fields + 2), plat::LoadLittle<int16_t>(fields + 4)};
        plat::gfx::MetafilePict picture{plat::LoadLittle<int16_t>(fields), extent.width, extent.height, SetMetafileBits(bits)};
        if (picture.metafile == 0) return {};
        plat::GlobalBlock block(plat::gfx::MakeMetafilePictBlock(picture));
        // Without a block nothing else holds the new metafile, so it is deleted here.
        if (!block) static_cast<void>(plat::gfx::DeleteMetafile(picture.metafile));
        return block;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace vlk
