#pragma once
// The evenly spacing commands: the characters of the first marked range spread over a width the
// user sets in the rectangle-width mode (SETEVENLYSPACING), the width of the evenly spaced run
// at a place the user points at changed (CHANGEEVENLYSPACINGWIDTH), and evenly spacing removed
// from every marked range or at the cursor (XVLTLCANCELEVENLYSPACING). The host's and the
// control's objects and the library's other procedures are reached by name. A failure of a host
// or control member ends the command with the control's last error shown.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The kinds of a recorded width: relative and absolute.
inline constexpr int32_t kRelativeWidthKind = 101;
inline constexpr int32_t kAbsoluteWidthKind = 1;

void SetEvenlySpacing(std::u16string_view commandName);
// The width step over the first marked range, which must take command `code`: the rectangle
// unit over the range, the host's width mode, then the width applied and recorded when the
// user confirmed it, or query result 1 when the user cancelled.
void RunEvenlySpacingMode(int32_t code);
void ChangeEvenlySpacingWidth(std::u16string_view commandName);
void CancelEvenlySpacingCommand(std::u16string_view commandName);

// SETEVENLYSPACING, CHANGEEVENLYSPACINGWIDTH, XVLTLCANCELEVENLYSPACING (command name, long).
void SetEvenlySpacingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeEvenlySpacingWidthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CancelEvenlySpacingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
