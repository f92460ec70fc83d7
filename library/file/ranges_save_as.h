#pragma once
// EXECUTERANGESSAVEAS: the selected ranges saved as a new file with the values of the save-as
// dialog, through the SaveAs of the host's "Ranges".

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The save with the dialog data whose element 3 is the ranges' parameter array ({1: target (a
// name or the dialog's file object), 2: title, 3: password, 4: keyword, 5: save type (name or
// code), 6: read-only, 7: link item, 8: extract, 9: make a backup, 10: text code set}). The
// result value of the ranges' SaveAs (its code checked and shown), or -1 when the read-only
// question was declined.
void ExecuteRangesSaveAs(const kelto::CMacroValue& dialogData, kelto::CMacroValue& result);

// EXECUTERANGESSAVEAS(dialog data).
void ExecuteRangesSaveAsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
