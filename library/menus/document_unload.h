#pragma once
// The closing of a document window, in the host's two steps: ONQUERYUNLOADDOC asks whether it
// may close (the close confirmation; a refusal sets the window's CanUnload to false) and
// ONUNLOADDOC cleans up after it: its hyperlink history, the companion application, and, when the
// last window goes, the menus, keys, toolbox and status bar of an application without documents;
// the postcard toolboxes (ENDPOSTCARDDOCUMENT); and the end of the application when the last
// window was saved in place for another program.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The key table mode and the timer of an application without documents.
inline constexpr int32_t kNoDocumentKeyMode = 707;
inline constexpr char16_t kPreloadTimer[] = u"OnTimeoutPreLoad";
inline constexpr int32_t kPreloadTimerInterval = 500;

// An invisible window is not asked and may close. The quit type is `quitType` for the question
// and 1 afterwards.
void QueryUnloadDocument(kelto::CDispatchPart& window, int32_t quitType);
void UnloadDocument(kelto::CDispatchPart& window);
// The postcard toolboxes and project closed when no other window still needs them.
void EndPostcardDocument();

// ONQUERYUNLOADDOC(window, quit type), ONUNLOADDOC(window), ENDPOSTCARDDOCUMENT().
void OnQueryUnloadDocProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OnUnloadDocProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EndPostcardDocumentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
