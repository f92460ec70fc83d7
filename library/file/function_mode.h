#pragma once
// The current window's function mode (1 to 16, 0 none) and leaving it, as the close
// confirmation needs them: GETFUNCTIONMODE, CANCELFUNCTIONMODE and CANCELFUNCTIONMODEEX.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The "Window"'s FunctionMode from 1 to 16; 0 for any other value, no window, a window
// without the member or an error while reading it.
int32_t GetFunctionMode();
// The current "Document"'s CancelMode, when there is a document.
void CancelFunctionMode();
// CancelFunctionMode, unless the mode is 0 (none) or 11 (a chart is active).
void CancelFunctionModeEx();

void GetFunctionModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CancelFunctionModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CancelFunctionModeExProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
