#pragma once
// The mode gadgets of the status bar: the range, ruled-line, line-style, pattern, function and
// range-unit indicators, fifteen slots made hidden on the first display request ("Bef_Range1"
// and "Bef_Range2" after "StartGadget", the rest after "InputMode"), and the right-hand text.
// Every display passes the display test first (status_slots.h).

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The gadget shows the text (the status bar's colours).
void xvlTLDisplayMode(std::u16string_view name, std::u16string_view text);
// The gadget shows the value in the colour.
void DisplayMode2(std::u16string_view name, const kelto::CMacroValue& value, int32_t color);
void DisplayMode_Right(std::u16string_view text);
void HideMode_Right();
// Hides the gadget; nothing before the gadgets are made.
void HideMode(std::u16string_view name);
// Back to the state as loaded (gadgets not made); the library object does it when it goes.
void ResetModeGadgets();

// XVLTLDISPLAYMODE(name, text), DISPLAYMODE2(name, value, color?: 0 when omitted),
// DISPLAYMODE_RIGHT(text), HIDEMODE_RIGHT(), HIDEMODE(name), SETCLICKFUNCTIONNAME(name): the
// last accepts its name and does nothing.
void DisplayModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayMode2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayModeRightProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideModeRightProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HideModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetClickFunctionNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
