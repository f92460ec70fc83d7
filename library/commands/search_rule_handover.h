#pragma once
// SETJIASRULEDATA(): before a search, the user's matching rules (library/startup's search-rule
// settings) become the boolean search options of the active window's document. A rule the
// settings lack, or whose value is not a number, leaves its option as it is; without a window
// nothing is done.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void SetJiasRuleDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
