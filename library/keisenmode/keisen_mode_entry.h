#pragma once
// Entering, switching and leaving ruled-line mode: a drawing operation (1 "罫線", 2 "軌跡",
// 3 "括弧", 4 "斜線", 5 "線種変更") on the control's drawing object, a line or column operation
// (kind 1-4) on its line/column object, the mode switch of the menu, its end, the settings
// dialog, and the clean-up when the window leaves the mode. At most one of the two objects is in
// use; starting one kind deletes the other.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void KeisenDraw(int32_t operation);
void KeisenLcOperation(int32_t kind);
void KeisenEnd();
// The clean-up after function mode 2 ended: both objects deleted, both window properties
// cleared, the buttons, status slots and toolbox group of the mode reset.
void KeisenFunctionOut();
// 1 when the control holds a drawing or a line/column object.
int32_t IsKeisenObjectPresent();
// The settings of "罫線01" (drawing) or "罫線06" (line-type change) put on the drawing object and
// the cursor.
void ApplyKeisenDrawSettings(const kelto::CMacroValue& data);
void ApplyKeisenChangeSettings(const kelto::CMacroValue& data);

// SWITCHKEISENMODE(), KEISENDRAW(operation), KEISENLCOPERATION(kind),
// XVLCHANGEKEISENOPERATION(operation), XVLTLKEISENEND(), KEISENDETAILSET() -> long.
void SwitchKeisenModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeisenDrawProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeisenLcOperationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ChangeKeisenOperationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeisenEndProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeisenDetailSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
