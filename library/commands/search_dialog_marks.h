#pragma once
// The search dialogs' lists (styles, directions, function-character marks) and the editing of
// their search strings: a mark put in at the caret from a shortcut key or the mark list, and a
// piece of the string edited in a sub-dialog and put back.

#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The mark list of a dialog of `level`: one character with its label each.
std::vector<std::u16string> MarkListEntries(int32_t level);

// SRC_ENTRY_STYLE(dialog, control), SRC_ENTRY_DIRE(dialog, control), SRC_ENTRY_MARK(dialog,
// control, level), SRC_SHORT_MARK(dialog, control, key code, shift, level), SRC_SELECT_MARK(dialog,
// control, mark type, event), SRC_RUKINO_OPEN(parent dialog, sub-dialog).
void EntryStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EntryDirectionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EntryMarkProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ShortcutMarkProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SelectMarkProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenPieceDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
