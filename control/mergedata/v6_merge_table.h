#pragma once
// The merge table of a version-6 document (record stream kind 0x1F), which makes the document
// a merge-data table: how many fields a record has, their names and the separator that stands
// for a line break inside a field. Little-endian: a u32 stream length, then entries, each a
// 16-byte header {u32 body length, u16 entry type, five u16} and its body. The definition is
// the body of the first entry of type 1: an 80-byte block whose u16 at offset 48 is the field
// count and whose 4 bytes at offset 58 are the separator (up to 3 bytes, zero-terminated when
// shorter); one 32-byte field record per field follows, its first 18 bytes the field name
// (8-bit text, zero-terminated when shorter). Everything else is passed over.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

inline constexpr uint16_t kMergeTableStreamKind = 0x1F;
inline constexpr uint16_t kMergeTableDefinitionEntry = 1;
// A field count above this is taken as this.
inline constexpr uint16_t kMaxMergeTableFields = 999;
// The answer of GetTableFieldCount when the count cannot be read.
inline constexpr uint16_t kMergeTableCountUnreadable = 0xFFFF;
inline constexpr uint32_t kMergeTableEntryHeaderSize = 16;
inline constexpr uint32_t kMergeTableDefinitionSize = 80;
inline constexpr uint32_t kMergeTableFieldRecordSize = 32;
inline constexpr uint32_t kMergeTableNameBytes = 18;
// The longest name: a name that fills its 18 bytes is cut to 17.
inline constexpr uint32_t kMergeTableMaxNameLength = kMergeTableNameBytes - 1;

// The separator bytes as stored, zero-terminated when shorter than 4.
using MergeTableSeparator = std::array<uint8_t, 4>;

// Moves the stream to just after the header of the first entry of the type: 1, or 0 when the
// stream has no such entry (an entry whose body reaches past the stream's end ends the search).
[[nodiscard]] int32_t FindTableEntry(plat::IStream* table, uint16_t entryType);

// The field count of the definition, at most kMaxMergeTableFields; kMergeTableCountUnreadable
// when the definition cannot be found or read. Leaves the stream at the first field record.
uint16_t GetTableFieldCount(plat::IStream* table);

// The length of a separator: its bytes before the first zero (4 when it has none).
size_t TableSeparatorLength(const MergeTableSeparator& separator);

// The 4 separator bytes of the definition: 1, or -1 when it cannot be read. Leaves the stream
// at the first field record.
[[nodiscard]] int32_t GetTableSeparator(plat::IStream* table, MergeTableSeparator& separator);

// The name of the field record at the stream's position (the stream moves past the record):
// 1, or 0 when the record cannot be read whole.
[[nodiscard]] int32_t ReadNextFieldName(plat::IStream* table, std::string& name);

// The names of the first `count` fields, each followed by the bytes 0xFE 0x41 (which end a field
// in the old text format), appended to line: the number of names read (fewer when a field record
// cannot be read). Leaves the stream after the last record read.
uint16_t ReadTableNameLine(plat::IStream* table, uint16_t count, std::vector<uint8_t>& line);

}  // namespace vlk
