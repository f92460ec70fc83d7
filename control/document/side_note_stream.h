#pragma once
// The control's side data (CSideDataStore), kept in the stream "Redozo-Sidenote": a segment
// stream (CSegmentStream) with a segment for each entry that exists, identified by its tag
// ("Visn" entry 1, the side notes; "Cell" entry 2, the cell data). A segment holds the tag again,
// a 32-bit 0, the entry's length and its bytes, the numbers big-endian, the bytes written and
// read in pieces of at most 128 bytes. The entries' contents belong to their owners.

#include <cstdint>

#include "control/core/shell/side_data_store.h"
#include "control/fileio/doc_element_info.h"
#include "platform/storage/storage.h"

namespace vlk {

inline constexpr char kSideNoteStreamName[] = "Redozo-Sidenote";

// Writes the entries 1 and 2 that exist (each alone is kept); with neither, an older stream is
// removed. 1, the mapped creation result, -7 when a segment cannot be begun, -3 when a value
// cannot be written, -32 when the segment stream cannot be closed; after a failure no stream is
// left. The store's selection is not changed.
[[nodiscard]] int32_t SaveSideNotes(const CSideDataStore& store, const CDocElementInfo& info, plat::IStorage* storage);

// Replaces the store's contents with the stream's: absent gives 1 and an empty store; a stream
// that cannot be opened 0; a damaged segment stream, a segment whose tag, zero word or length
// does not match or a short read -2, and -7 when an entry cannot be made, each with an empty
// store. A missing segment is a missing entry. Nothing is left selected.
[[nodiscard]] int32_t LoadSideNotes(CSideDataStore& store, plat::IStorage* storage);

}  // namespace vlk
