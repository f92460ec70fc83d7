#pragma once
// Character and line pitches of a page set-up, in 1/100 mm, as the page set-up automation and
// the layout report them. Every division by a pitch or a count that is 0 gives 0.

#include <cstdint>

#include "control/styles/doc_page_layout.h"

namespace vlk {

// The character pitch of the two- or three-column set-up (columns 2 or 3):
// (CharHRatio x CharSize x (value + 1024) + 102400) / 204800 of the body, for value =
// Block2CharPitch or Block3CharPitch; 0 when that value is unset.
int32_t BlockCharPitch(const CDocPageLayout& layout, int32_t columns);
// Characters per column of that set-up: the text width less the column gaps, shared among the
// columns, divided by the pitch; 0 when the pitch value is unset.
int32_t BlockCharsPerColumn(const CDocPageLayout& layout, int32_t columns);

// The text length along a line and the depth across the lines: the paper less its margins,
// swapped for vertical writing; a split sheet halves the split dimension after taking off
// twice its first margin and the centre gap.
int32_t TextLength(const CDocPageLayout& layout);
int32_t TextDepth(const CDocPageLayout& layout);

// The body's character pitch and line pitch: from the character size and spacing when its
// ColumnType is 1, else from the text length and CharCount, or the depth and LineCount.
int32_t BodyCharPitch(const CDocPageLayout& layout);
int32_t BodyLinePitch(const CDocPageLayout& layout);

}  // namespace vlk
