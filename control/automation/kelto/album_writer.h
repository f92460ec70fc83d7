#pragma once
// The album file's layout, written into a root storage from the phrases of a phrase file (their
// record body, control/records/record_fields.h; each phrase's text read by
// control/records/phrase_text_reader.h):
//
//   "VlAlbEmbed <i>"     storage of entry i that is in use (i the entry's 0-based number in the
//                        phrase file, decimal)
//     "AlbumNvData"      storage: the phrase as a document
//       "DocumentText"   segment stream: one text-store segment with the phrase's text
//       "Font"           the phrase's font table (left out when the phrase names no font, as a
//                        document without fonts has none)
//     "AlbumSnapshot"    u32 byte count n, then n bytes: the picture of the first page; left out
//                        when no picture came
//   "VlAlbumInfo"        stream of the names: u32 0x00010001, u32 the phrase file's entry count
//                        (as 16 bits), u32 0, u32 0, u32 name count n, then n records of 34 bytes
//                        of UTF-16 name (at most 16 units, NUL-terminated, zero-padded), u32 the
//                        name's position in this table, u32 0, u32 0
//
// All numbers are little-endian. The positions count written entries only. Storages are
// created transacted and committed into their parents; the root is left to the caller to
// commit.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

class CRecordFields;

inline constexpr uint32_t kAlbumFormatWord = 0x00010001;
inline constexpr size_t kAlbumNameBytes = 34;

// The bytes of the picture of the first page of a passage document (the "AlbumNvData"
// storage); empty when none can be drawn. The writer stores what comes back as it is.
using AlbumSnapshotter = std::function<std::vector<uint8_t>(plat::IStorage& passage)>;

// Writes every entry below entryCount that the phrases hold, then "VlAlbumInfo": true, or false
// when an entry has no name or its text cannot be converted, or a storage or stream cannot be
// created or written, or memory runs out (the root then holds part of the album and must not be
// committed).
[[nodiscard]] bool WriteAlbum(plat::IStorage& root, const CRecordFields& phrases, int16_t entryCount,
                              const AlbumSnapshotter& snapshot);

}  // namespace vlk
