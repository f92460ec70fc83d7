#pragma once
// The named procedures of the format dialogs' gradations over the gradation table
// (library/startup/color_palettes.h).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GETGRADATIONTABLE() and DIZEZ_COLGETGRADATIONTABLE(): the table with a reference of its own;
// Nothing before INITGRADATION has made it.
void GetGradationTableProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// WRITEGRADATION(): "\Common\Gradation" rewritten from the table: the registered gradations'
// subkeys deleted, then "Count" and "\Gradation1" to "\GradationN" ("TYPE" the type minus 1,
// "PointX", "PointY", "Angle") written with the key's other values. Nothing before the table is
// made.
void WriteGradationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
