#pragma once
// The application's end: what the library keeps for the next start and what it closes. The
// host's UNLOADAPPPROC runs UnloadApplication (the log-off runs it too) and then the home
// edition's closing sound; ONUNLOADAPP, the host's last call, lets the status object free its
// grayout library; LAPPAPERSAVE stores the paper settings.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// In a stationary manager only the timers go and the main window hides. Otherwise, in order:
// the macro applications close, the closing automatic macro runs (unless the log-off, a saved
// last window or the avoid flag keep it away), the window state is saved (not in full screen),
// the font career, the system macros (unless the macro file failed to load), the toolbox boxes
// back to their standard texts, the icon tables closed, the postcard toolboxes and project
// closed when the postcard project is loaded, the paper settings saved; then the timers are
// cleared and the main window hidden. A wait cursor shows meanwhile.
void UnloadApplication();

// UNLOADAPPPROC(), ONUNLOADAPP(), FREEKELTOSTATUS(), LAPPAPERSAVE().
void UnloadAppProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OnUnloadAppProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FreeKeltoStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LappPaperSaveProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
