// The IEdit clipboard commands: each is carried out by the clipboard commands that the document
// site offers.

#include "common/runtime/macro_error.h"
#include "control/editing/edit_clipboard_commands.h"
#include "control/editing/edit_public.h"

namespace vlk {

namespace {

IEditClipboardCommands& ClipboardCommandsOrRaise(CEditPublic& edit) {
    IEditClipboardCommands* commands = edit.DocumentSite().ClipboardCommands();
    if (commands == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    return *commands;
}

}  // namespace

void CEditPublic::ClipDataCheck(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(ClipboardCommandsOrRaise(*this).ClipDataCheck());
}

}  // namespace vlk
