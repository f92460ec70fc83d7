#pragma once
// The column commands: the number of columns asked for in a dialog, then the point where the
// column layout starts, and the insertion itself from the dialog's data.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Releases any selection, opens `dialogName` unless `skipDialog` is nonzero (then the values last
// saved are used), stores the repeat record and, at a confirmed point, runs "ExecuteColumnSet"
// with the saved data of "段組01".
void SetColumnsAtPoint(std::u16string_view commandName, int32_t skipDialog, const char16_t* dialogName);
// Inserts the columns of element 1 of the data's element 2 at the caret as one undo step;
// recorded as 625.
void ExecuteColumnSet(const kelto::CMacroValue& data);

// COLUMNSET(name, skip dialog), COLUMNSET2(name, skip dialog), EXECUTECOLUMNSET(data).
void ColumnSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ColumnSet2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteColumnSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
