#pragma once
// The picture records of the first OLE's streams, for static pictures and controls: a metafile
// picture or a DIB behind the stream's header. All numbers little-endian.
//
// Record: u32 version 0x0501, u32 format identifier 3, u32 class-name length, the class name
// with its NUL ("METAFILEPICT" or "DIB"), i32 width, i32 height, u32 data size, the data. The
// metafile data is u16 mapping mode, u16 x extent, u16 y extent, u16 0, the metafile's bits and
// 18 zero bytes (the data size counts the bits and 26); the DIB data is the packed DIB, with
// the width and the negated height of the item's extent.

#include <cstdint>
#include <span>

#include "platform/base/global_block.h"
#include "platform/gfx/geometry.h"
#include "platform/storage/storage.h"

namespace vlk {

inline constexpr uint32_t kOle1Version = 0x0501;
inline constexpr uint32_t kOle1PresentationFormat = 3;
inline constexpr uint32_t kOle1MetafileExtra = 26;

// Writes a metafile picture (a block of platform/gfx/metafile.h) as a record; false when it is
// not one or a write is short.
[[nodiscard]] bool WriteOle1MetafileRecord(plat::IStream* stream, plat::GlobalHandle metafilePict);
// Writes a packed DIB as a record with the item's extent; false for an empty DIB or a short
// write.
[[nodiscard]] bool WriteOle1DibRecord(plat::IStream* stream, std::span<const uint8_t> dib, plat::gfx::Size extent);
// A metafile picture block of the record at the stream's position; null when the version,
// format or class-name length is another, a read is short, the data size is below 26 or beyond
// the stream, or the bits are not a picture.
[[nodiscard]] plat::GlobalBlock ReadOle1MetafileRecord(plat::IStream* stream);

}  // namespace vlk
