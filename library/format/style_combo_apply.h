#pragma once
// The toolbox's paragraph-style box applied: the entry picked or typed ("<字>" or "<段>" and a
// style name, "<字>標準" and "<段>標準" the standard styles, a bare "標準" the standard paragraph
// style, or a style name without its mark) is put on the marked ranges. With nothing marked a
// paragraph style goes to the paragraph at the cursor and a character style changes nothing. A
// text that names no style is ignored. In every case the focus goes back to the document and the
// box shows the current style again.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Apply 0 only refreshes the focus and the box.
void ApplyStyleFromCombo(std::u16string_view text, int32_t apply);

// APPLYSTYLEFROMCOMBO(text, apply).
void ApplyStyleFromComboProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
