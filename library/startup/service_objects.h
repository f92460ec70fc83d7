#pragma once
// The service objects the library keeps for the whole run, made by ProgID through the host's
// "MacroEngine" on first use: the printer-setup object ("VL.PrinterSetup.1"), the
// paper-information object ("VL.PaperInformations.1"), the backup directory
// ("VL.BackupDirectory.1") and the owner-draw functions ("VL.OwnerDrawFunction"); and the wait
// cursor, shown while its object (the engine procedure "CreateCursor"(11, 2)) lives, with the one
// that start-up holds until CLEARWAITCURSOR.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The kept objects, made on first use (a host that cannot make one raises its error; a later
// call tries again).
kelto::CDispatchPart& GetPrinterSetupObject();
kelto::CDispatchPart& GetPaperInformationsObject();
kelto::CDispatchPart& GetBackupDirectory();
kelto::CDispatchPart& GetOwnerDrawObject();

// A new wait cursor: it shows while the object lives.
plat::ComPtr<kelto::CDispatchPart> CreateWaitCursor();
// Keeps the cursor shown until ClearWaitCursor (a cursor held before is let go).
void HoldWaitCursor(kelto::CDispatchPart& cursor);
void ClearWaitCursor();

// Lets go of the kept objects and the held cursor (the library's unload).
void ReleaseServiceObjects();

// GETPRINTER(), GETPAPERS(), GETOWNERDRAW(): the kept object with a reference of its own; GETWAITCURSOROBJECT():
// a new wait cursor, which shows as long as the caller holds it; CLEARWAITCURSOR().
void GetPrinterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetPapersProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetOwnerDrawProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetWaitCursorObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ClearWaitCursorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
