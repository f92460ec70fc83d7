#pragma once
// The hyperlink toolbar's address combo: its set-up, the jump to a typed or picked address
// (completed by the hyperlink library and split at its first "#" into location and anchor), and
// the close-list and key procedures. A pick from the list jumps and marks the Enter that follows
// so that it does not jump again.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The focus to the current document window, when one is open.
void FocusCurrentWindow();
// The address completed and jumped to: the jump's result.
int32_t NavigateToInputUrl(const std::u16string& text);
// Back to the state as loaded (the library object's end).
void ClearUrlComboState();

// ADDTOOLBOXMACROSHLINKCOMBO1(toolbox name, control).
void AddHLinkComboMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBXCLOSELIST_INPUTURL(index, flag, combo): the jump's result after a pick, else True.
void InputUrlCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBXKEYPRESS_INPUTURL(key, combo): Enter jumps to the combo's text (unless a pick just
// jumped), Escape gives the focus back to the document; True otherwise.
void InputUrlKeyPressProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
