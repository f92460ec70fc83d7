#pragma once
// The figure settings chosen earlier that the host reads back: the arrow record, the line-style
// record (which SETFIGATR writes), the fill and figure-attribute argument lists, the line size
// and the colour. One set for the process, empty (0.0, 0) as loaded.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// `record` becomes a new array of the frame's arguments 1 to `count`, each copied as passed.
void StoreArgumentList(kelto::CMacroValue& record, const kelto::CMacroArgs& args, int32_t count);
// `record` becomes a new arrow record of the arguments (style, side, head length, angle 1,
// angle 2): {"STYLE", "SIDE", "HEADLENGTH" (double), "ANGLE1", "ANGLE2"}.
void StoreArrowRecord(kelto::CMacroValue& record, const kelto::CMacroArgs& args);

// The line-style record becomes `record` (taken over).
void ReplaceExecuteFigStyle(kelto::CMacroValue& record);
// Back to empty (the library object's end).
void ResetExecuteSettings();

// GETEXECUTEARROW(), GETEXECUTEFIGSTYLE(), GETEXECUTEFILL(), GETEXECUTEFIGATR(): a copy of the
// record (empty before one was written).
void GetExecuteArrowProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetExecuteFigStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetExecuteFillProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetExecuteFigAtrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETEXECUTEARROW(style, side, head length, angle 1, angle 2): the arrow record.
void SetExecuteArrowProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETEXECUTEFILL(type, array, table, pattern flag), SETEXECUTEFIGATR(type, array, table, user
// style, pattern flag): the arguments as elements 1 to 4 or 5, arrays copied.
void SetExecuteFillProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetExecuteFigAtrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GET/SETEXECUTELINESIZE (double), GET/SETEXECUTECOLORSELECT (long).
void GetExecuteLineSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetExecuteLineSizeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetExecuteColorSelectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetExecuteColorSelectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
