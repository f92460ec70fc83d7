/*
 * Answers macro procedures to do with closing. One resets the shared engine state, one reports
 * false, and the others accept the call and do nothing.
 */
#include "host/objects/unload_host_procedures.h"

#include "host/objects/macro_engine_state.h"

namespace khost {

// Clears both flags in the shared engine state, so code that reads them afterwards sees an engine
// neither starting nor initialised.
void CloseMacroApplications(kelto::CMacroArgs&, kelto::CMacroValue&) {
    MacroEngineState& engine = TheMacroEngineState();
    engine.starting = false;
    engine.inited = false;
}

void CloseDocumentMacroApplications(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void SgmlDuplicate(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void SgmlClose(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CloseSummaryDialog(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CloseToolboxLikeDialogs(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void PostcardInstalled(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }

}  // namespace khost
