#pragma once
// The number-format edit texts of the host's dialogs: an edit-text control (members Text,
// GetCharAttribute(0, i), SetUnderLine(0, i, true), GetCaretCharIndex(), InsertString(s)) read
// as a plain format, set from one, and kind characters inserted underlined at its caret.
//
// GETSTRINGWITHATTR(control, unused, format by reference, unused) -> bool: the control's text as a
// format (attributed_format.h) into the reference, true when it is valid; on a fault, what was
// read up to it.
// SETSTRINGWITHATTR(control, format, allow a digit group) -> bool: the control shows the format's
// text with its underlines; false (the control left alone) for an empty or malformed format.
// INSERTNUMERALKIND(control, index 1-12): that numeral kind ("1" for another index) inserted.
// INSERTSYMBOLKIND(index 1-7, second): that symbol kind inserted into "EditText2" (second
// non-zero) or "EditText1" of "Tab1" of "TabForm1" of the dialog "索引02"; another index
// inserts nothing.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void GetStringWithAttrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetStringWithAttrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InsertNumeralKindProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InsertSymbolKindProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
