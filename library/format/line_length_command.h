#pragma once
// The line-length command: the ranges settled first (with ranges marked, their test over several
// or the empty-range check over one; with nothing marked, the range selection), then the
// line-length dialog, always shown, whose line length (and, when it says so, character size) is
// put on every range's paragraphs. No repeat record is kept. A failure puts back the lump, the
// redraw and the neutral mode, ends the range selection and hides the command history before it
// passes on.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void LineLength(std::u16string_view commandName);

// XVLTLLINELENGTH(name).
void LineLengthProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
