#pragma once
// BOLITAIN: bold or italic switched without a dialog. Over one range (or a plain selection) the
// range's setting is negated; over several, all become bold (italic) when one of them is not,
// else all become plain. With nothing marked the input style is switched instead. Recorded as
// 792 (bold) or 823 (italic) with element 2 the new setting over ranges, 649 or 651 with element
// 1 for the input style. An empty range changes nothing. A host or control error is shown after
// the lump, the redraw and the wait message are put back; work not built yet raises
// not-implemented.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Which: 1 bold, 2 italic; another value is an invalid call that changes nothing.
void ToggleBoldOrItalic(std::u16string_view commandName, int32_t which);

// BOLITAIN(name, which).
void BolItaInProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
