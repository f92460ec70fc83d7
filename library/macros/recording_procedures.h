#pragma once
// The recording of macros as the library's named procedures see it: the record and pause flags
// (ISRECORDING is on while the record flag is 1 and the pause flag 0), the statements recorded
// into the host's recording dialog "RECMACRO" through the engine's recorder "VL.KeltoMacRec.1",
// and the small state the host's operation dialogs and document buttons share with the library.
// Nothing is recorded while a macro runs, while a document object's member runs, or while the
// recording dialog is not open; host calls that fail leave their values empty and the recording
// goes on with the numbers it has.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// RECORDMACRO(command, arguments?), RESETRECORDMACRO().
void RecordMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ResetRecordMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ISRECORDING() -> long.
void IsRecordingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETRECORDMACROFLG(flag), GETRECORDMACROFLG(), SETDISCONTINUERECORDFLG(flag),
// GETDISCONTINUERECORDFLG().
void SetRecordMacroFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetRecordMacroFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetDiscontinueRecordFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetDiscontinueRecordFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KIROKU() resumes and CHUSHI() pauses the recording, only while an operation object is set;
// every window's MacroRecording follows. The message dialogs pause a running recording while
// they are shown (PauseRecordingForMessage answers true: ResumeRecording follows).
void ResumeRecording();
bool PauseRecordingForMessage();
void ResumeRecordingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PauseRecordingProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// MACRORECORDSTARTEVENT(): the menu command that starts and ends a recording.
void MacroRecordStartEventProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// OPSETDIALOGNAME(name), OPGETDIALOGNAME(), OPSETOBJECT(value), OPGETOBJECT().
void OpSetDialogNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpGetDialogNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpSetObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpGetObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// YSGATEPROC(object), DOCBUTCLICK(name, number, change), SETCSTBT(value), GETCSTBT().
void GateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DocumentButtonClickProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetDocumentButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetDocumentButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Releases the kept recorder and operation object (the library's clean-up).
void ReleaseMacroRecorder();

}  // namespace klib
