#pragma once
// The segment streams of a stored text in its edited form (an incremental save leaves the
// original text, the text added since and a list of edits that joins pieces of the two):
//   segment tables (main text, added text): u32 total length, u16 segment count, then one entry
//     per segment: a u16 first word whose low 15 bits are the segment's byte length and whose
//     bit 15 marks a long entry (20 further bytes) instead of a short one (2 further bytes);
//   edit list: u32 total length, then 8-byte entries (SegmentEdit).
// Every number is little-endian. Only the lengths of the segments are kept.

#include <cstdint>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

// One edit: at main segment mainIndex, replacedCount main segments give way to the addedCount
// segments of the added text from firstAdded on.
struct SegmentEdit {
    uint16_t mainIndex = 0;
    uint16_t replacedCount = 0;
    uint16_t firstAdded = 0;
    uint16_t addedCount = 0;
};

inline constexpr uint32_t kSegmentEditSize = 8;
inline constexpr uint16_t kSegmentLengthMask = 0x7FFF;
inline constexpr uint16_t kLongSegmentEntry = 0x8000;

// The byte lengths of a segment table's segments: 1, -2 when the table is cut short or its
// count does not fit the stream, -7 when memory runs out, or the mapped storage error.
[[nodiscard]] int32_t ReadSegmentTable(plat::IStream* stream, std::vector<uint16_t>& lengths);

// The entries of an edit list ((total length - 4) / 8 of them; a cut entry at the end is
// ignored): 1, -2, -7 or the mapped storage error.
[[nodiscard]] int32_t ReadEditList(plat::IStream* stream, std::vector<SegmentEdit>& edits);

}  // namespace vlk
