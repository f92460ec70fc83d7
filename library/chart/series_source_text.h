#pragma once
// Two helpers of the series dialog: a typed list of values turned into an array (CHAR2ARRAY),
// and the reference text of a range as the dialog shows a value source (GLB_GETOBJECTADDRESS).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// CHAR2ARRAY: 0 the text; result: its comma-separated items from 1, each an item starting
// with "=" as it was cut, the empty value for a blank one, the text between quotation marks,
// or the number the run time's "Value" reads (a double). The run time's "Char", "Trim",
// "Replace" and "Value" do the character work.
void TextToArrayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GLB_GETOBJECTADDRESS: 0 the range, 1 a switch b; result: "=" and the range's Address(not b,
// not b, b, external level), the level 1 when the range's parent and grandparent are the active
// chart's, 2 when only the grandparent is, 3 otherwise. Without an active chart the
// invalid-call error.
void ObjectAddressProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
