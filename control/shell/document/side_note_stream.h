#pragma once
// The document's side-note blocks, kept in the stream "Redozo-Sidenote": a segment stream
// (CSegmentStream) with a segment for each block that exists, identified by its tag ("Visn" the
// side notes, "Cell" the cell notes). A segment holds the tag again, a 32-bit 0, the block's
// length and its bytes, the numbers big-endian. The blocks' contents belong to their owners.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/fileio/doc_element_info.h"
#include "platform/storage/storage.h"

namespace vlk {

struct CSideNoteBlocks {
    std::optional<std::vector<uint8_t>> sideNotes;
    std::optional<std::vector<uint8_t>> cellNotes;

    bool operator==(const CSideNoteBlocks&) const = default;
};

inline constexpr char kSideNoteStreamName[] = "Redozo-Sidenote";

// Writes the blocks that exist; with neither, an older stream is removed. 1, the mapped
// creation result, -7 when a segment cannot be begun, -3 when a value cannot be written, -32
// when the segment stream cannot be closed; after a failure no stream is left.
[[nodiscard]] int32_t SaveSideNotes(const CSideNoteBlocks& blocks, const CDocElementInfo& info, plat::IStorage* storage);

// Replaces blocks with the stream's: absent gives 1 and no blocks; a stream that cannot be
// opened 0; a damaged segment stream, a segment whose tag, zero word or length does not match
// or a short read -2 and no blocks. A missing segment is a missing block.
[[nodiscard]] int32_t LoadSideNotes(CSideNoteBlocks& blocks, plat::IStorage* storage);

}  // namespace vlk
