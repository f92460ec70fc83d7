#pragma once
// The character attribute dialog command: with ranges marked it checks them first; it opens the
// dialog "属性01" (reopened while the dialog asks to fetch attributes from the document), asks
// for the ranges when none were marked, offering the range unit the user chose last time, and
// hands the dialog's saved values to the character attribute applier. A range selection ended
// by the Delete key cancels the 21 character attributes instead.
// Its neighbours are called by name, so one not built yet answers "not implemented".

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void CharAttrSet(std::u16string_view commandName);

// CHARATTRSET(command name).
void CharAttrSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
