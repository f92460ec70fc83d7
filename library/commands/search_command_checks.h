#pragma once
// Whether a search command may run now and what the search dialogs show meanwhile: their command
// buttons switched off while the window is not in plain editing, the command's permission from
// the cursor's text kind, the screen and the document's modes, and the questions about ranges.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The permission of a command of type 1, 2 or 3 (3: the select list is about to be cancelled).
bool SearchCommandEnabled(int32_t commandType);

// SRC_BTN_ENABLED(dialog, button 1, button 2, button 3), SRC_ISENABLED(command type),
// SRC_MSG_BLOCK(), SRC_CHK_RANGE().
void ButtonsEnabledProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SearchEnabledProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void BlockRangeMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SearchRangeQuestionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
