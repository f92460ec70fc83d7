#pragma once
// The commands inside ruled-line mode: the change-range and column-operation switches, where a
// new line or column goes relative to the cursor, the division of a drawn frame into equal parts
// or at an interval (one step up or down), both divisions cancelled, and the cursor's jumps to
// the next ruled line. A two-valued setting toggles to 2 from 1 and to 1 from any other value.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// FUNCSWRANGE, FUNCCOLOPE, FUNCLINEPOSI, FUNCCOLPOSI, FUNCLCUNDO, JUMPRIGHTKEISEN,
// JUMPLEFTKEISEN, FUNCSWDRAWDEL (no effect) and the eight division steps FUNC{LINE,COL}
// {INTERVAL,EQUALLY}{PLUS,MINUS}; none takes arguments.
void SwitchChangeRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SwitchColumnOperationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ToggleLinePositionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ToggleColumnPositionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CancelKeisenDivisionsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void JumpRightKeisenProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void JumpLeftKeisenProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SwitchDrawDeleteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LineIntervalPlusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LineIntervalMinusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ColumnIntervalPlusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ColumnIntervalMinusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LineEquallyPlusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LineEquallyMinusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ColumnEquallyPlusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ColumnEquallyMinusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
