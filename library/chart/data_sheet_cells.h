#pragma once
// Cells of the chart's data sheet reached late-bound: references in R1C1 form, elements of the
// host's option arrays, value blocks written, and the linked-cell pattern (20) of cells whose
// content came from a source, written only under the spreadsheet host. A member the sheet lacks
// makes the step do nothing; errors the sheet raises pass on.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

using SheetPart = plat::ComPtr<kelto::CDispatchPart>;

inline constexpr int32_t kLinkedCellPattern = 20;

// Appends the decimal text of n.
void AppendNumber(kelto::CMacroString& text, int32_t n);
// The worksheet's Range for "R<row>C<column>", or for "R<row1>C<column1>:R<row2>C<column2>";
// null when the sheet gives no object.
SheetPart CellAt(kelto::CDispatchPart& sheet, int32_t row, int32_t column);
SheetPart RangeAt(kelto::CDispatchPart& sheet, int32_t row1, int32_t column1, int32_t row2, int32_t column2);
// Element (i, j) or (i, j, k) of an array value as a long; 0 when there is none.
int32_t ArrayItem2(const kelto::CMacroValue& array, int32_t i, int32_t j);
int32_t ArrayItem3(const kelto::CMacroValue& array, int32_t i, int32_t j, int32_t k);

// Clears the block rows row1 to max(row1, row2), columns column1 to column2 (Clear 2, 0, 0, 0)
// and sets its xvlValue(index) to `values` (index 2 down the column, 1 along the row).
void WriteColumnValues(kelto::CDispatchPart& sheet, int32_t row1, int32_t column1, int32_t row2, int32_t column2,
                       int32_t index, kelto::CMacroValue& values);

// The PATTERN of the range's CellStyle: set (the result is 0) and read.
int32_t SetCellPattern(kelto::CDispatchPart& range, int32_t pattern);
int32_t GetCellPattern(kelto::CDispatchPart& cell);
// SetCellPattern under the spreadsheet host only.
void SetCellPatternIfTavol(kelto::CDispatchPart& range, int32_t pattern);
// Under the spreadsheet host: cell (row + i - 1, column) gets pattern 20 when element i of
// sourceNames is a non-empty text, else 0. Elsewhere nothing.
void MarkSourceCells(kelto::CDispatchPart& sheet, int32_t row, int32_t column, const kelto::CMacroValue& sourceNames);
// The Hidden of the range's Columns.
void SetColumnsHidden(kelto::CDispatchPart& range, bool hidden);

}  // namespace klib
