#pragma once
// The style levels of the character format, effects and decorations: a paragraph style, or a
// character style applied to a run. A style field at its unset marker changes nothing.

#include <span>

#include "control/styles/text_layout_style.h"
#include "control/textstore/char_attr_getters.h"
#include "control/textstore/char_format.h"

namespace vlk {

// With runStyle (a character style) a new size, a horizontal ratio off the grid and the
// character spacing count as well.
void MergeStyleFormat(CCharFormat& format, const CTextLayoutStyle& style, bool runStyle);
void MergeStyleEffects(CCharEffects& effects, const CTextLayoutStyle& style);
// Pattern, the four line kinds, reverse, decoration colour and aside dot.
void MergeStyleDecorations(CDecorations& decorations, const CTextLayoutStyle& style);
// True when the style sets any decoration.
bool StyleSetsDecorations(const CTextLayoutStyle& style);

// A decoration attribute (underline to decoration colour) or the closeness as the style sets
// it; false for other attributes and for fields the style leaves unset.
[[nodiscard]] bool StyleCharAttr(const CTextLayoutStyle& style, ECharAttr attr, int32_t& value);
// A decoration attribute or the closeness of a character: its own record, else its character
// style (none: null), else the records of its enclosing fields, innermost first, else
// chainValue.
int32_t ResolveStyledCharAttr(const CTextAttrRecord& own, const CTextLayoutStyle* charStyle,
                              std::span<const CTextAttrRecord> fieldsInnermostFirst, ECharAttr attr,
                              int32_t chainValue);

}  // namespace vlk
