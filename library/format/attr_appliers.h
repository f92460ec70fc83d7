#pragma once
// The character attribute dialog's appliers: the dialog's values set on every selected range,
// or the attributes of a cancel-flag list cancelled on every range, each recorded once when a
// macro is being recorded. They take the ranges as chosen; they neither ask for ranges nor end
// the range mode. The wait message shows while they work; errors pass on with it hidden.

#include "common/macro_value.h"

namespace klib {

// Values: element 1 true to apply, element 2 the dialog's value set, which "__ReplaceCharAttr"
// turns into the style's arguments by attribute name. The record (676) is made from the values
// last saved for the dialog "属性01". With element 1 not true nothing changes.
void ApplyCharAttrDlgValues(const kelto::CMacroValue& values);
// Values: element 2 the 21 cancel flags (1 font, 2 size, 3 spacing, 4 ratio, 5 base shift,
// 6 underline, 7 strike-through, 8 upper line, 9 border, 10 decoration colour, 11 pattern,
// 12 colour, 13 rotation, 14 reverse, 15 open face, 16 aside dots, 17 shadow, 19 adjustment,
// 20 italic, 21 bold). Recorded as 675 with 20 flags.
void CancelCharAttrByFlags(const kelto::CMacroValue& values);

// The paragraph counterparts, over each range's `Paragraph`. Values: element 1 true to apply,
// element 2 the dialog's value set, which ReplaceParaAttrList turns into the 24 arguments of
// SetParaAttribute and, as element 25, a character size put on the paragraph's character style.
// The record (642) is made from the values last saved for the dialog "属性02".
void ApplyParaAttrDlgValues(const kelto::CMacroValue& values);
// Values: element 2 the 12 cancel flags (1 alignment, 2 line end, 3 indent, 4 line spacing,
// 5 paragraph spacing, 6 base position, 7 content line, 8 chained line, 9 comment line, 10 line
// length, 11 the paragraph's own character size, 12 tabs). Recorded as 640 with the 12 flags.
void CancelParaAttrByFlags(const kelto::CMacroValue& values);

}  // namespace klib
