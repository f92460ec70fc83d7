#pragma once
// The filer's global value store: values that the file commands and their dialogs hand each
// other by name or number (the password question's "FullName", "Password" and "QAMExec"), with
// the named procedures FILERSETGLOBAL and FILERGETGLOBAL.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Stores a copy of `value` (a reference followed) under `key`: a text key by its text, any other
// by its long value.
void StoreFilerGlobal(const kelto::CMacroValue& key, const kelto::CMacroValue& value);
// A copy of the value stored under `key` into `out`; an empty value when there is none.
void FetchFilerGlobal(const kelto::CMacroValue& key, kelto::CMacroValue& out);
// Empties the store (the library object's end).
void ClearFilerGlobalStore();

void FilerSetGlobalProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerGetGlobalProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
