#pragma once
// The character and paragraph attribute dialog commands: with ranges marked they check them
// first; they open the dialog ("属性01", "属性02"; reopened while the dialog asks to fetch
// attributes from the document), ask for the ranges when none were marked (the character
// command offering the range unit the user chose last time, the paragraph command paragraphs)
// and hand the dialog's saved values to the attribute applier. A range selection ended by the
// Delete key cancels every character (21) or paragraph (13) attribute instead. After an
// accepted paragraph dialog the toolbox's size box shows the standard character size.
// Its neighbours are called by name, so one not built yet answers "not implemented".

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void CharAttrSet(std::u16string_view commandName);
// `page` goes into the paragraph dialog's saved values before the dialog opens.
void ParaAttrSet(std::u16string_view commandName, int32_t page);

// CHARATTRSET(command name).
void CharAttrSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// PARAATTRSET(command name, page).
void ParaAttrSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
