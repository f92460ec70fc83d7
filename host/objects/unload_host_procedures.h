#pragma once
// The run-time procedures of the host's macro libraries that the closing of a window and the
// application's end run: the macro applications, the SGML documents, the summary and toolbox-like
// dialogs and the postcard component. This host has no SGML documents, shows neither dialog and
// has no postcard component; its macro applications are the macros the engine runs.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// ME_CLOSEMACAPPS(): the macro applications end; the engine is no longer inited for them.
void CloseMacroApplications(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ME_CLOSEDOCMACAPPS(document): the macro applications of a document end. This host ties none
// to a document: nothing to end.
void CloseDocumentMacroApplications(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SGMLDUPLICATE(before, after) and SGMLCLOSE(name): the SGML document kept under a window's
// caption follows a rename or goes. This host keeps none.
void SgmlDuplicate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SgmlClose(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SUMMARIZEDLGCLOSE() and CLOSETBXLIKEDIALOG(): the summary dialog and the toolbox-like dialogs
// close; this host shows none of them.
void CloseSummaryDialog(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CloseToolboxLikeDialogs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETPCARDINSTALLERINFO() -> bool: whether the postcard component is installed: false.
void PostcardInstalled(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
