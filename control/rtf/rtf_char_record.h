#pragma once
// The native character record of an RTF character state: size, ratios, font, colours,
// decorations, spacing, emphasis, raised and lowered text and shading.

#include <cstdint>
#include <vector>

#include "control/rtf/rtf_states.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

// The smallest character size of a run, 0.01 mm.
inline constexpr uint16_t kMinRtfCharSize = 141;

// font: the document font id of the state's font (0xFFFF when the table has none); colours:
// the colour table (an index outside it takes entry 0; none when the table is empty).
CTextAttrRecord RtfCharRecord(const RtfCharState& state, uint16_t font, const std::vector<uint32_t>& colours);

// The colour of a "\highlight" index: a palette of 16 fixed colours.
uint32_t RtfHighlightColour(int32_t index);

}  // namespace vlk
