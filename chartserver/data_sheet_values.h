#pragma once
// Cell values of the data sheet to and from macro values.

#include <vector>

#include "chartserver/data_sheet_grid.h"
#include "common/macro_value.h"

namespace kchart {

// The cell value a macro value gives: empty, a bool, a number, a text, or an error for what the
// sheet cannot show (objects, arrays, numbers that are not finite). A text longer than
// kMaxCellTextUnits is the invalid-call error.
SheetValue SheetValueOf(const kelto::CMacroValue& value);
// The values a put lays into a block: an array's elements in key order (at most `bound`), or,
// with `fills` set, the one value that fills the block.
std::vector<SheetValue> SheetValuesOf(const kelto::CMacroValue& value, size_t bound, bool& fills);
// `target` (cleared first) receives the cell value; an error or empty cell gives an empty value.
void SetMacroValueOf(const SheetValue& value, kelto::CMacroValue& target);
// The text a cell shows.
std::u16string SheetTextOf(const SheetValue& value);

}  // namespace kchart
