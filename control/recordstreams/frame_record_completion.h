#pragma once
// The last step of a save's frame export: the working records of the merge fields and layout
// boxes take the placement, the frame block and (merge fields) the merge block of their live
// frames.

#include <cstdint>
#include <functional>
#include <span>

#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/recordstreams/frame_record_bodies.h"

namespace vlk {

// Fills the blocks of a working record from the live frame: 1, or the conversion's failure.
using FrameRecordFiller = std::function<int32_t(const CDocFrame& frame, std::span<uint8_t> working)>;

// In frame index order, first every merge field and then every layout box of the table: the
// working record at the frame's state (its new index) is filled and rewritten. 1, also when a
// kind has no body; -1 when a state, record or frame cannot be had; a filler's failure as it
// came.
[[nodiscard]] int32_t CompleteFrameRecords(CFrameRecordBodies& bodies, const CDocFrameTable& frames,
                                           std::span<const int16_t> frameStates, const FrameRecordFiller& fillMergeField,
                                           const FrameRecordFiller& fillLayoutBox);

}  // namespace vlk
