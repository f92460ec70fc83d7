#pragma once
// Source names put in place of linked cells' contents, and the array a series member takes.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"

namespace klib {

// `values` becomes an array (a single value its one element). Each row i from 2 to N whose cell
// in `column` carries the linked-cell pattern gives position p = i - 1 element p of
// sourceNames, when it has one. Nothing more when sourceNames has no elements.
void ApplySourceNames(kelto::CDispatchPart& sheet, int32_t lastRow, int32_t column, kelto::CMacroValue& values,
                      const kelto::CMacroValue& sourceNames);
// `target` becomes a copy of the array (a single value its one element) whose object elements
// are emptied.
void ToSeriesArray(const kelto::CMacroValue& value, kelto::CMacroValue& target);
// `value` becomes a one-element array holding its former value unless it is an array.
void MakeOneElementArray(kelto::CMacroValue& value);

}  // namespace klib
