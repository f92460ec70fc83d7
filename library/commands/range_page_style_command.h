#pragma once
// A page-layout style set on the ranges of the current document, or taken off them: the user
// chooses the style in the page-style dialogs (setting only), then confirms the ranges; every
// range takes the style through the control's ChangePageStyle within the range selection's undo
// group, and the macro step is recorded. The range unit chosen last is kept for the next time.

#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Shown after the change when some ranges could not take a page style.
inline constexpr int32_t kPageStylePartly = 0x10310ce;

void RangePageStyle(std::u16string_view caption, bool set);
// Back to the range unit as loaded; the library object does it when it goes.
void ClearRangePageStyleState();

// XVLTLPAGESTYLE(caption, set).
void RangePageStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
