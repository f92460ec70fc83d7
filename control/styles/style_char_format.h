#pragma once
// The style levels of the character format, effects and decorations: a paragraph style, or a
// character style applied to a run. A style field at its unset marker changes nothing.

#include "control/styles/text_layout_style.h"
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

}  // namespace vlk
