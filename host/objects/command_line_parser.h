#pragma once
// The host's command-line parser, behind the engine procedure PARSECOMMANDLINE (host_macros.h):
// words are split at blanks, a pair of double quotes keeps blanks in a word; a word "/NAME" whose
// NAME (any letter case) is in the option table is an option, keyed by NAME as written; an option
// of kind 1 or 2 takes the next word as its value when that word is not itself an option (else
// the empty text); other options have the empty text. Every other word, an absolute path too, is
// an argument, keyed by its position 1, 2, ...

#include <string_view>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"

namespace khost {

// The table's rows are {"name": text, "option": kind}; rows of any other shape are passed over.
void SplitCommandLine(std::u16string_view text, const kelto::MacroArray& options, kelto::CMacroValue& result);

}  // namespace khost
