#pragma once
// The document control entering and leaving a function mode (its xvlFunctionIn and
// xvlFunctionOut events, passed on by the host): the key table of each mode, the status bar's
// input-mode and character slots, the ranges a mode drops, and the window held modal while a mode
// that needs the whole window runs; the ruled-line mode's end runs the clean-up the library object
// sets (without one it answers "not implemented"). An embedded chart, whose work is not built,
// answers "not implemented" and changes nothing.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The control's function modes that the library treats apart.
namespace window_mode {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kInput = 1;
inline constexpr int32_t kKeisen = 2;
inline constexpr int32_t kLayoutBox = 3;
inline constexpr int32_t kRange = 4;
inline constexpr int32_t kPoint = 5;
inline constexpr int32_t kFrameSelect = 6;
inline constexpr int32_t kFigure = 10;
inline constexpr int32_t kChart = 11;       // an embedded chart is active
inline constexpr int32_t kScreenSetup = 12;
}  // namespace window_mode

// The clean-up run when the window leaves ruled-line mode.
using KeisenModeEnd = void (*)();
void SetKeisenModeEnd(KeisenModeEnd end);

void EventFunctionIn(int32_t mode);
void EventFunctionOut(int32_t mode);
// Window.Modal = flag for the modes 8, 9 and 12 to 15; other modes leave the window as it is.
void SetWindowModalForMode(int32_t mode, bool flag);

// EVENT_FUNCTIONIN(mode), EVENT_FUNCTIONOUT(mode).
void EventFunctionInProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventFunctionOutProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
