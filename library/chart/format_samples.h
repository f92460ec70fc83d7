#pragma once
// The number-format dialog's samples: a sample type and three values on which the dialog shows
// a format, kept in the dialog data "sd形式sm" (element 2: column 1 the type, 2-4 the values);
// without stored values each sample type has built-in defaults.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// TVL_DF_GETSMPTYPE(): the stored sample type, 1 when none is stored.
void GetFormatSampleTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_DF_GETSMP(type, first, second, third): the three samples written into the by-reference
// arguments: the stored ones unless type 1 is stored and another type (not -1) is asked for,
// then the defaults of the type asked for (empty values for a type without defaults).
void GetFormatSamplesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TVL_DF_SETSMP(type, [first, second, third]): type 1 keeps the values stored (the type-1
// defaults in a record without values); another type stores the type and the three texts.
void SetFormatSamplesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
