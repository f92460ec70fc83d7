#pragma once
// The grid that a layout box's or merge field's text format gives in a frame of a size: the
// lengths its lines and characters run along, the line and character pitches, and the counts of
// lines and characters that fit. Lengths in hundredths of a millimetre. Stored values may come
// from a file: the arithmetic runs wide, a quotient by zero is 0 and a result is held within 32
// bits.

#include <cstdint>

#include "control/styles/frame_box_source.h"
#include "control/styles/frame_text_format.h"

namespace vlk {

// Whether the pitches rule the grid (ColumnType 1: the counts follow from them); else the
// counts rule it.
bool PitchesRuleGrid(const CFrameTextFormat& format);
// The length a line runs along, and the length the lines are stacked across: the frame's
// inner width and height (its size less the margins), swapped in vertical writing.
int32_t CharRunLength(const CFrameTextFormat& format, FrameBoxSize size);
int32_t LineStackLength(const CFrameTextFormat& format, FrameBoxSize size);
// The line pitch: by the pitches, the scaled character height plus the line spacing (absolute,
// or in thousandths of the height); by the counts, the stack length shared by the line count
// (the whole length for one line).
int32_t FrameLinePitch(const CFrameTextFormat& format, FrameBoxSize size);
// The pitch of a half-width character: by the pitches, half the scaled character width plus the
// character spacing (absolute, or in 1024ths of the width); by the counts, the run length
// shared by the character count (the whole length for one character).
int32_t FrameCharPitch(const CFrameTextFormat& format, FrameBoxSize size);
// By the counts, the stored counts; by the pitches, the half-width characters of a line and the
// lines that the frame holds (a last line counts when more than a character's height is left).
int32_t FrameCharCount(const CFrameTextFormat& format, FrameBoxSize size);
int32_t FrameLineCount(const CFrameTextFormat& format, FrameBoxSize size);
// Whether the frame's text can be laid out: the run and the stack are at least one scaled
// character wide and high (and longer than nothing).
bool GridHoldsText(const CFrameTextFormat& format, FrameBoxSize size);
// The line pitch in per cent of the character size, and the character pitch in per cent of half
// of it (a half-width character): what the named-member record shows as the line and character
// space. 0 for a character size of 0.
int32_t LinePitchPercent(const CFrameTextFormat& format, FrameBoxSize size);
int32_t CharPitchPercent(const CFrameTextFormat& format, FrameBoxSize size);

}  // namespace vlk
