#pragma once
// The toolbox showing the input style of the current document: the font name and character
// size boxes, bold and italic, the paragraph-style box and the decoration buttons, each refreshed
// only when its flag asks and a control carries its command.

#include <array>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr size_t kInputStyleFlagCount = 16;
using InputStyleFlags = std::array<bool, kInputStyleFlagCount>;

// Without a window the boxes are emptied and bold, italic, pattern and underline cleared; then
// the address box and the hyperlink buttons are refreshed.
void DisplayInformationCombo(const InputStyleFlags& flags);

// DISPLAYINFORMATION_CMBBX(sixteen Booleans).
void DisplayInformationComboProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
