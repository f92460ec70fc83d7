#pragma once
// The font and size appliers: the last step of the font and size commands. Each takes the
// dialog-data array of the command's dialog page (element 2 its values from 1; the name is not
// read), walks the selected ranges of the host's "Ranges" in order and sets or cancels fonts,
// the character size or the character ratio on each range's character style, by the cancel flag
// alone. A macro being recorded gets the command once, also over no range: 1668 after fonts were
// set, 676 after a size or ratio, 675 after any cancel. Errors of the host or the control pass to
// the caller with the wait message hidden; ranges already changed keep their change.

#include "common/macro_value.h"

namespace klib {

// The Latin face that means "the Japanese font as it is".
inline constexpr char16_t kLatinFollowsJapanese[] = u"和文ﾌｫﾝﾄ";

// Values: 1 Japanese face, 2 Japanese style, 3 Latin face, 4 Latin style, 5 the cancel flag. A
// font is passed as "face,style". A cancel removes the fonts with bold and italic.
// Japanese: all four font slots take the Japanese font.
void ApplyJapaneseFont(const kelto::CMacroValue& data);
// Latin: the Roman and numeric slots take the Latin font (the Japanese one for kLatinFollowsJapanese).
void ApplyRomanFont(const kelto::CMacroValue& data);
// Both: the Japanese and kana slots the Japanese font, the Roman and numeric slots the Latin one.
void ApplyAllFonts(const kelto::CMacroValue& data);
// Values: 1 the size in millimetres, 3 the adjustment, 4 the cancel flag. Recorded in points.
void ApplyFreeSize(const kelto::CMacroValue& data);
// Values: 1 the vertical ratio, 2 the horizontal ratio, 3 the adjustment, 4 the cancel flag.
void ApplyCharRatio(const kelto::CMacroValue& data);

}  // namespace klib
