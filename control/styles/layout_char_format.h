#pragma once
// The top levels of the character format and effects: the document level built from the
// document page layout, and the page level merged from a page style's body format.

#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/textstore/char_format.h"

namespace vlk {

// The document level: every field from the layout's body format, no character style, the
// switches below it off, all bold and italic switches unset.
CCharFormat MakeDocCharFormat(const CDocPageLayout& layout);
// The document level of the effects: colour 0.
CCharEffects MakeDocCharEffects(const CDocPageLayout& layout);

// The page level: a page style's body format over the document level. Slots -2 and -3 take
// the format's own slots 0 and 2.
void MergePageCharFormat(CCharFormat& format, const CAreaFormat& body);
// The page level of the effects: the effects fields without the colour.
void MergePageCharEffects(CCharEffects& effects, const CAreaFormat& body);

// The sub-area level: an area format's base position, size, ratios and fonts; a layout box
// also gives rotation, the close-spacing switches and the decoration test.
enum class SubAreaKind { kArea, kLayoutBox };
void MergeSubAreaCharFormat(CCharFormat& format, const CAreaFormat& area, SubAreaKind kind);
// The effects of a sub-area: a layout box gives all eight fields, a decoration format all but
// the colour, a footnote format the slants, the open-face pattern and the shadow.
enum class SubAreaEffects { kLayoutBox, kDecoration, kFootnote };
void MergeSubAreaCharEffects(CCharEffects& effects, const CAreaFormat& area, SubAreaEffects kind);

}  // namespace vlk
