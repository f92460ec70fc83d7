#pragma once
// The file dialogs' option array in its two forms: the dialog form, two parts A (10 values) and B
// (values 1-6, 7 and 8 not kept, 9 an array of 8 values), and the registry form, one array of 28
// slots (A, B(1-6), 0, B(9)(1-4), -1, -1, B(9)(5-7), -1, B(9)(8); slots 18-28 all -1 without
// B(9)). In a dialog-data array A stands at (2, 2) and B at (2, 1) (modes 1 and 2), or A at 4 and
// B at 3 (modes 3 and 4).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// KELTO_CONVERTFILEDIALOGREGARRAY(source, mode) -> array: modes 1 and 3 dialog to registry, 2 and
// 4 registry to dialog; any other mode an empty array.
void ConvertFileDialogRegArrayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
