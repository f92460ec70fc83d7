#pragma once
// Opening the word processor's help through the host application's `Help` (file, command,
// data): a topic in the help viewer's window, a pop-up topic, the contents, a keyword search,
// the trouble-shooting page; and the switch of the application's current help file while a tool
// with a help file of its own runs. Every opener first makes sure the help commander exists and
// the help-command message is registered (STARTHELP).

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The help file of a kind: 1 the file-find tool's help, 2 its table, else the edition's file.
std::u16string HelpFileOfKind(int32_t kind);

void StartHelp();
void OpenViewerHelp(int32_t id, int32_t kind);
void OpenViewerHelpFile(int32_t id, const std::u16string& file);
// The application's help file switched under a name, the one before kept under that name.
void SetHelpFileByKind(const std::u16string& name, int32_t kind);
void SaveAndSetHelpFile(const std::u16string& name, const std::u16string& file);
void RestoreSavedHelpFile(const std::u16string& name);

// OPENKELTOVIEWERHELP, DIZEZ_HLPOPENVIEWERHELP (id, kind or file?).
void OpenViewerHelpProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// OPENKELTOPOPUPHELP (id, unused?), OPENHELPCONTENTS, OPENHELPSEARCHSTRING (text?),
// OPENHELPTROUBLE, STARTHELP.
void OpenPopupHelpProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenHelpContentsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenHelpSearchStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenHelpTroubleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void StartHelpProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETHELPFILE (name: object or text, file: text or kind?); RESTOREHELPFILE and
// DIZEZ_HLPCONTROLSELFDIALOG (name).
void SetHelpFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RestoreHelpFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIALOGHELPVISCTL (dialog, show?): the dialogs' help buttons are not switched; nothing.
void DialogHelpVisCtlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Back to the state as loaded (the library object's end): no saved help files.
void ClearSavedHelpFiles();

}  // namespace klib
