#pragma once
// The chart type table: the seventeen chart types by row, each with its name, the chart
// server's type number, its depth class, whether it can serve in a combination chart, the data
// layout of its data sheet, the name of its kind-variation dialog and three attributes only the
// host's dialogs read. Rows are not in number order (row 6 is type 7, row 10 type 9); lists walk
// it in row order. Built on first use, never changed after.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Columns of the table, from 1.
namespace chart_type_column {
inline constexpr int32_t kName = 1;        // string
inline constexpr int32_t kNumber = 2;      // long: the server's TYPE
inline constexpr int32_t kDepthClass = 4;  // 2 flat with a 3-D look, 1 a 3-D type, 0 no depth
inline constexpr int32_t kCombination = 5;  // 1: may serve in a combination chart
inline constexpr int32_t kDataLayout = 6;  // 1 one value, 2 X and Y, 3 X, Y and Z, 4 four a point
inline constexpr int32_t kKindDialog = 7;  // string
}  // namespace chart_type_column
inline constexpr int32_t kChartTypeRows = 17;
inline constexpr int32_t kChartTypeColumns = 9;

// The table: an array of 17 rows (keys 1 to 17), each an array of 9 values (keys 1 to 9).
const kelto::CMacroValue& ChartTypeTable();

// The value of `column` in the first row whose key column matches `key` (a long: the type
// number; a string: the name, compared unit by unit; a reference is read through). For a key of
// another type, a column outside 1 to 9 or a key no row holds, `result` is left as it is;
// otherwise it is emptied and receives a copy.
void LookUpChartTypeInfo(const kelto::CMacroValue& key, int32_t column, kelto::CMacroValue& result);

// GPH_GETTYPEINFO and TVL_GPH_GETTYPEINFO (key, column).
void GetChartTypeInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_GPH_GETTYPETABLE: an independent copy of the whole table.
void GetChartTypeTableProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
