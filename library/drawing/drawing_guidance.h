#pragma once
// The simple-drawing mode's texts in the status bar: the guidance of a mode (by edition) with
// its right-hand text, and their removal.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void DisplayDrawingGuidance(std::u16string_view modeName);
// The mode slots "Func2_2" and "Func2_1" hidden.
void HideDrawingModeTexts();

// DISPLAYGUID(mode name), HIDEMODE_SAKUZU(), SAKUZUDISPLAYMODE(text): the last takes its text
// and shows nothing.
void DisplayGuidProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideModeSakuzuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SakuzuDisplayModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
