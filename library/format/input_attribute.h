#pragma once
// The input attribute: the dialog "入力属性"'s values written into the input style of the global
// "Document" (its EditSetup's InputStyle), which newly typed text takes: the character size, the
// adjustment, the ratios, the Japanese and Latin fonts (the kana and numeric fonts set to follow
// them), and whether the input style holds when the cursor moves. Every value is read from the
// dialog's data before the first write, so data that does not convert changes nothing. A missing
// value reads as empty: a flag false, the adjustment left, a face that names a font.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Element 3 of `dialogData` holds the dialog's values by key. While a macro is recorded,
// statement 652 is recorded from the dialog's data as saved under "入力属性".
void ExecuteInputAttribute(const kelto::CMacroValue& dialogData);

// EXECUTEINPUTATTRIBUTE(dialog data); the result stays empty.
void ExecuteInputAttributeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
