#pragma once
// The streams of the frame and embedded-object tables (no record headers, little-endian):
//   frame table (kind 0x15): u32 total length 4 + 26 n, then n stored frame entries;
//   object table (kind 0x16): u32 total length 4 + 16 n, then n stored object entries;
//   object descriptions (kind 0x0D): u32 whose low 16 bits are the count n and whose high 16
//   bits the entry size 476, then n descriptions.
//
// Readers answer 1, 0 for a null stream, -1 for a header that does not fit the stream (a length
// that is not 4 plus whole entries, entries past the stream's end, another entry size) or a
// failed read, -7 when memory runs out; every length is checked before anything is read, and
// a failed read leaves the table as it was. Writers write at the stream's position and answer
// 1 or -1 when a write fails; the frame-table writer writes nothing for an empty table.

#include <cstdint>

#include "control/recordstreams/frame_object_tables.h"
#include "platform/storage/storage.h"

namespace vlk {

// Entries are loaded in the order of their sort keys.
[[nodiscard]] int32_t ReadFrameTableStream(plat::IStream* stream, CFrameObjectTables& tables);
[[nodiscard]] int32_t ReadObjectTableStream(plat::IStream* stream, CFrameObjectTables& tables);
[[nodiscard]] int32_t ReadObjectDescriptionStream(plat::IStream* stream, CFrameObjectTables& tables);

[[nodiscard]] int32_t WriteFrameTableStream(plat::IStream* stream, const CFrameObjectTables& tables);
[[nodiscard]] int32_t WriteObjectTableStream(plat::IStream* stream, const CFrameObjectTables& tables);
// The header counts the objects of the object table; each has its description.
[[nodiscard]] int32_t WriteObjectDescriptionStream(plat::IStream* stream, const CFrameObjectTables& tables);

}  // namespace vlk
