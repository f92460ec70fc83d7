#pragma once
// Before a character is written as stored text, the fields its attribute record leaves unset
// are filled from the text-layout style of its paragraph, so that the size code, font code and
// attribute word carry what the character shows.

#include "control/styles/text_layout_style.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

// Fills each unset field of the record that the style sets: size, font and bold and italic by
// the unit's character slot (numeric, roman, kana, Japanese), rotation, ratios, open face,
// pattern, the four line kinds, both colours, and the adjustment, reverse, prohibit-divide and
// closeness switches (a style value 0 sets the switch off, any other on).
void ResolveCharAttrs(char16_t unit, const CTextLayoutStyle& style, CTextAttrRecord& record);

}  // namespace vlk
