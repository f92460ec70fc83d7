#pragma once
// The character information at the caret in the status bar slot "Stringinfo": font (with its
// virtual font), size in points and style name, each refreshed only when asked and kept between
// calls. It shows while the window's memo asks for it and the window is not in function mode 16.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void DisplayInformationStatusBar(bool font, bool size, bool style);
// The window's memo's DisplayCharInformation; false without a window.
bool GetDisplayCharInformation();
// Back to the empty values as loaded (the library object's end).
void ClearCharInformation();

// DISPLAYINFORMATION_STBAR(font, size, style), GETDISPLAYCHARINFORMATION().
void DisplayInformationStatusBarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetDisplayCharInformationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
