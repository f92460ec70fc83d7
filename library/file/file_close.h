#pragma once
// The close confirmation (CANICLOSE?): before a document window closes, alone or in a quit,
// decides whether it may close and, for a document with unsaved changes, asks whether to save
// them (or, by the quit type, saves or discards without asking) and saves them. The reason of a
// refusal is left in the close result of the quit state. ISME_FREEDOC asks the document's
// macro applications.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Close-question messages.
namespace close_message {
inline constexpr int32_t kPendingPrintJobs = 0x1030a35;
inline constexpr int32_t kSaveNewDocument = 0x1030992;  // a new or read-only document
inline constexpr int32_t kSaveChanges = 0x1030994;
}  // namespace close_message

// True when the window may close. `flags` bit 0 and bit 1 run the automatic macros 3 and 4;
// `record` false keeps the call out of a recorded macro.
bool CanICloseWindow(kelto::CDispatchPart& window, int32_t flags, bool record);
// True when the document's macro applications let it close.
bool FreeDocumentMacroApplications(kelto::CDispatchPart& document, int32_t quitType);

// CANICLOSE?(window, flags, record flag) and ISME_FREEDOC(document, quit type).
void CanICloseProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FreeDocumentMacroApplicationsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
