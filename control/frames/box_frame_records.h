#pragma once
// The records that the layout boxes and merge fields write to and read from their frame
// streams besides the decoration: the links chunk and the box layout block.

#include <cstdint>

#include "control/styles/frame_text_format.h"
#include "platform/storage/storage.h"

namespace vlk {

class CFontTable;

// Writes the box layout block of record at the stream's position, in the current or the older
// format, then marks the record's four fonts as used in fonts (when given). False when the
// block cannot be built or written.
[[nodiscard]] bool SaveBoxLayoutBlock(plat::IStream* stream, const CFrameTextFormat& record, bool currentFormat,
                                      CFontTable* fonts);
// Reads a box layout block at the stream's position into record; false (record unchanged) when
// it cannot be read or is not valid.
[[nodiscard]] bool LoadBoxLayoutBlock(plat::IStream* stream, CFrameTextFormat& record);

struct FrameLinks {
    int32_t previous = -1;
    int32_t next = -1;
};

// The links chunk: i32 previous and next frame index. Reading fails for another tag or a body
// of another size.
[[nodiscard]] bool SaveLinksChunk(plat::IStream* stream, const FrameLinks& links);
[[nodiscard]] bool LoadLinksChunk(plat::IStream* stream, FrameLinks& links);

}  // namespace vlk
