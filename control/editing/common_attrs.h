#pragma once
// The attributes two character records share: what a text put between them takes when it should
// look like its neighbours (an accepted insertion mark's text).

#include "control/textstore/text_attr_record.h"

namespace vlk {

// The blank record with every attribute that `a` and `b` both set to the same value; NotBlank
// set when any was taken. Compared: style, size, font, rotation, the ratios, the open-face
// edge and pattern, the pattern, each line kind set in both, the shadow, spacing and shift
// with their units, the three colours, and the adjustment, reverse, base position, mark,
// prohibit-divide, closeness, bold and italic switches.
CTextAttrRecord CommonAttrs(const CTextAttrRecord& a, const CTextAttrRecord& b);

}  // namespace vlk
