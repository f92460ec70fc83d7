#pragma once
// Macros run and debugged by name or object: the system macros (KELTO_RUNSMAC, KELTO_DEBUGSMAC)
// and the current document's (KELTO_RUNDMAC, KELTO_DEBUGDMAC). A name the collection does not
// hold (the engine's "SearchError") shows the coded message 0x01032413 (button set 1), or, for a
// run with show-error False, raises the library's error 88. A run is pushed on the engine's
// macro stack (kind 1 system, 2 document, with the document added) and popped after it; a system
// macro's run is recorded as command 1532 with its name while a recording runs. An error of the
// run is shown through the engine's "ShowErrMsgBox" and passes on.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kMacroNotFoundCode = 0x01032413;
inline constexpr int32_t kMacroNotFoundError = 88;
inline constexpr int32_t kRunSystemMacroCommand = 1532;

// KELTO_RUNSMAC, KELTO_RUNDMAC (name or macro, show-error?, long?).
void RunSystemMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RunDocumentMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_DEBUGSMAC, KELTO_DEBUGDMAC (name or macro, bool?, long?): only the first is read.
void DebugSystemMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DebugDocumentMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
