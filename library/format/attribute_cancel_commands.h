#pragma once
// The cancel commands: the character or paragraph attributes ticked in a cancel dialog removed
// from the marked ranges, or from ranges asked for after the dialog.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The dialog "文属解除"; ranges asked for afterwards start in the unit chosen last (1 at first).
void CancelCharAttributes(std::u16string_view commandName);
// The dialog "段属解除"; ranges asked for afterwards are paragraphs.
void CancelParaAttributes(std::u16string_view commandName);

// CHARSTYLECANCEL(name, unused), PARAGRAPHSTYLECANCEL(name, unused).
void CharStyleCancelProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ParagraphStyleCancelProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
