#pragma once
// The delete and clear commands over ranges: the chosen ranges cut (XVLTLDELETEALL), and one
// kind of content removed from the first chosen range (CLEARALL: 1 everything, 2 text, 3 ruled
// lines, 4 drawings), the kind kept as the first value of the dialog data "消去" and shown in
// the status bar slot "FUNC2_1" while the range is chosen. Each command passes the range unit it
// last ended with as the start unit of its next selection.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void DeleteAllRanges(std::u16string_view commandName, int32_t unit);
// Kind 0 takes the kind stored last in the dialog data.
void ClearAll(std::u16string_view commandName, int32_t kind);
// The clear dialog; the kind shown again when it was confirmed.
void OpenClearDialog();

// XVLTLDELETEALL(name, unit), CLEARALL(name, kind), OPENCLEARDIALOG().
void DeleteAllProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ClearAllProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenClearDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
