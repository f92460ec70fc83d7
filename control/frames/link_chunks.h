#pragma once
// The chunks of the HyperLinkFrame stream: one chunk per link record of an embedded-object
// frame, tagged 0x0801 (hyperlink), 0x0802 (clickable map) or 0x0803 (source), each body the
// frame index (u32) and the record (link_records.h).

#include <cstdint>
#include <span>

#include "control/frames/chunk_buffer.h"
#include "platform/storage/storage.h"

namespace vlk {

class CDocFrame;
class CDocFrameTable;
class CIndexMap;

// Writes the chunk of one link record of frame (tag kHyperLink, kClickMap or kSource) under
// savedIndex at the stream's position. The bytes written; 0 when the frame has no such record,
// the body does not fit a chunk or the write fails.
[[nodiscard]] size_t WriteLinkRecordChunk(plat::IStream* stream, FrameChunkTag tag, int32_t savedIndex,
                                          CDocFrame& frame);

// Read the body of a chunk into the record of the frame it names: in an insertion load the
// index is first mapped to the new frame (indexMap). 1 also when the index names no frame or
// the frame's record flag for the record is clear (the chunk is skipped); 0 when the frame has
// no such record or the body is not a whole record (the record then unchanged).
[[nodiscard]] int32_t ReadHyperlinkChunk(CDocFrameTable& table, std::span<const uint8_t> body,
                                         const CIndexMap& indexMap, bool inserting);
[[nodiscard]] int32_t ReadClickableMapChunk(CDocFrameTable& table, std::span<const uint8_t> body,
                                            const CIndexMap& indexMap, bool inserting);
[[nodiscard]] int32_t ReadSourceChunk(CDocFrameTable& table, std::span<const uint8_t> body,
                                      const CIndexMap& indexMap, bool inserting);

}  // namespace vlk
