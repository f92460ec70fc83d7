#pragma once
// Ruby over every occurrence of a base text in the document (SETALLRUBY) with the dialog
// "Ruby02": set on every occurrence, set only where none stands, or removed. Without questions
// and in a full view the control changes the whole document in one call; with a question at each
// occurrence, or in a restricted view, the command walks the occurrences one by one. The whole
// command is one undo step.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void SetAllRuby(std::u16string_view commandName);
// The work of SETALLRUBY between its undo group's start and end.
void SetRubyToAllOccurrences();
// 1 when the panes show a restricted view (a select-list level, the rank display or pick-out
// contents, with a screen type other than 2), else 0.
int32_t IsRestrictedView();

// SETALLRUBY (command name, long).
void SetAllRubyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
