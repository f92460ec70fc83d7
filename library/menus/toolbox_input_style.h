#pragma once
// The toolbox showing the input style of the current document: the font name and character
// size boxes, bold and italic, the paragraph-style box and the decoration buttons, each refreshed
// only when its flag asks and a control carries its command.

#include <array>
#include <string>

#include "common/dispatch/dispatch_part.h"

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr size_t kInputStyleFlagCount = 16;
using InputStyleFlags = std::array<bool, kInputStyleFlagCount>;

// Without a window the boxes are emptied and bold, italic, pattern and underline cleared; then
// the address box and the hyperlink buttons are refreshed.
void DisplayInformationCombo(const InputStyleFlags& flags);

// The style name at the caret: the character style's, else the paragraph style's, else the name
// of the paragraph's rank format (ranks 1 to 7); empty when none has one.
std::u16string CaretStyleName(kelto::CDispatchPart& document, kelto::CDispatchPart& characterStyle);
// A size in points to one decimal, rounded half away from zero ("10.5"); empty when it is out of
// range. The control's styles give their sizes in points.
std::u16string PointSizeText(double points);

// DISPLAYINFORMATION_CMBBX(sixteen Booleans).
void DisplayInformationComboProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
