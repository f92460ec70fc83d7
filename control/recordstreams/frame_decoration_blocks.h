#pragma once
// The box decoration between the frame block of a layout-box or merge-field working record and
// a frame's decoration: the line block against the border, the 240-byte block against the
// background, and the two display flags that the record keeps outside the line block.
//
// The line block holds the border's fifteen 32-bit values in the border's order (values 5 and
// 6, the colours, copied; values 0-2 in tenths and values 3, 4 and 7-13 in fiftieths of the
// decoration's unit; value 14, the length of line kind 4, only on the decoration's side) and
// its small fields as bytes: the line kind, the style, the pattern (the border's first side
// bits), the second side bits, the changed flag (the border's fine-unit flag), the byte before
// the line kind and the double flag. Line kinds 5, 9, 10 and 11 are stored forms of kinds 1-3
// with a double or styled line.
//
// The fill block (its gradient) has no counterpart in the decoration: it is not converted.

#include <cstdint>
#include <span>

#include "control/records/packed_frame_records.h"

namespace vlk {

class CFrameDecoration;

using FrameBlockView = std::span<uint8_t, frame_image::kFrameBlockSize>;
using ConstFrameBlockView = std::span<const uint8_t, frame_image::kFrameBlockSize>;

// Load: the decoration from the frame block.
void DecorationFromFrameBlock(ConstFrameBlockView block, CFrameDecoration& decoration);
// Save: the frame block's line block, 240-byte block, flag byte and fill-kind word from the
// decoration; the rest of the block is left as it is.
void DecorationToFrameBlock(const CFrameDecoration& decoration, FrameBlockView block);

}  // namespace vlk
