#pragma once
// The figure record of the Figure stream (chunk 0x0601): the stored words of a figure's entry.
// Current format, 12 bytes: u32 destination id, u16 destination kind, u16 page, u16 figure
// number, byte in use, byte mark. Older format, 38 bytes: u32 page, u32 figure number, u16 in
// use, i32 left, top, width, height, u32 destination id, u32 destination kind, u32 mark.

#include <cstdint>

#include "control/frames/chunk_buffer.h"
#include "control/frames/figure_manager.h"

namespace vlk {

// Appends the entry's record to the chunk body.
void AppendFigureRecord(CChunkBuffer& chunk, const CFigureEntry& entry, bool currentFormat);
// Takes a record from the chunk body into entry, whose other words stay as they are. False,
// with entry unchanged, when the body is too short or the destination kind is not one a file
// stores (0 body, 1 layout box, 2 footnote area).
[[nodiscard]] bool TakeFigureRecord(CChunkBuffer& chunk, CFigureEntry& entry, bool currentFormat);

}  // namespace vlk
