#pragma once
// A gradation's transition colours kept in two columns of a dialog-data record: the colours as
// one array, the positions as another (each the empty value when there are none), and added back
// from them. A drawing object reporting more colours than a gradation holds is refused.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"

namespace klib {

// The colours of `transitions` into columns[coloursColumn], their positions into
// columns[positionsColumn].
void SaveTransitionColumns(kelto::CDispatchPart& transitions, kelto::MacroArray& columns, int32_t coloursColumn,
                           int32_t positionsColumn);
// One `Add`(position, colour) for each element of the colours column when it holds an array; the
// colours the collection has are kept.
void AddTransitionColumns(kelto::CDispatchPart& transitions, const kelto::CMacroValue& columns, int32_t coloursColumn,
                          int32_t positionsColumn);

}  // namespace klib
