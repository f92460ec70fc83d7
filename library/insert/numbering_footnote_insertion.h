#pragma once
// Automatic numbering items and footnotes inserted at the places the user points at, one per place,
// after the format dialog (skipped for a repeat). The initial number the dialog set applies to the
// first insertion only. A footnote on a page without a footnote area gives the page the standard
// area first.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void InsertNumbering(std::u16string_view commandName, int32_t repeat);
void InsertFootnote(std::u16string_view commandName, int32_t repeat);

// INSERTNUMBERING(command name, repeat), INSERTFOOTNOTE(command name, repeat).
void InsertNumberingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InsertFootnoteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
