#pragma once
// The toolbox buttons, status-bar hints and function-key captions of ruled-line mode: the button
// of the running operation pressed, the keys the operation offers shown in the slot "RIGHT",
// the size of a line or column change shown while it runs, and the captions of F6 and F9
// following the operation's state.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void KeisenBtnStateSet();
void ToolButtonReset();
void KeisenStatusChanged(int32_t status, int32_t operation);
void KeisenModifyGuidance(int32_t direction, int32_t size);
// The keys of `operation` in the slot "RIGHT": flag 0 the idle hint, flag 1 the hint while the
// operation runs.
void ShowKeisenOperationHint(int32_t flag, int32_t operation);
// The slots of the mode hidden.
void HideKeisenStatusSlots();

// KEISENBTNSTATESET(), TOOLBTNRESET(), KEISENSTATUSCHANGED(status, operation),
// KEISENMODIFYGUIDANCE(direction, size).
void KeisenBtnStateSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ToolButtonResetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeisenStatusChangedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeisenModifyGuidanceProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
