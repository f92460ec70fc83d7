#pragma once
// Splitting the current pane and linking panes, each recorded while a macro is recorded.
//
// SPLITPANE(command name, split kind): the pane split, the splitter returned kept with the link
// mode of SETLINKMODE(mode); GETSPLITTER() answers it (empty before the first split);
// HORIZONTALSPLITPANE() and VERTICALSPLITPANE() set its direction to 1 and 0.
// LINKSPLITPANE(command name, mode) and RELEASELINKSPLITPANE(command name, mode): with two panes
// the other pane, with more the pane(s) the user points at; release mode 3 releases every link.
// OPENPANELINKDIALOG() opens the link dialog.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Drops the kept splitter (the library object going away).
void ReleaseCurrentSplitter();

void SplitPaneProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetLinkModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetSplitterProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HorizontalSplitPaneProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void VerticalSplitPaneProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LinkSplitPaneProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ReleaseLinkSplitPaneProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenPaneLinkDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
