#pragma once
// Numbering and page references: the user points at the referenced place (the control keeps it as
// the document's refer point), then at one or more places where the reference goes; a Backspace in
// the second pointing starts over with a new referenced place.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// INSERTREFERNUMBERING(command name, unused), INSERTREFERPAGE(command name, repeat),
// SETREFERNUMBERINGSTYLEFORMAT(): the reference style's dialog only.
void InsertReferNumberingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InsertReferPageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetReferNumberingStyleFormatProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
