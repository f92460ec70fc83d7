#pragma once
// The quit of the application: the host's quit query (ONQUERYUNLOADAPP), the checks that every
// window and the macro applications agree (CANIQUIT?, and CANIQUIT2? at log-off), the log-off
// (ONQUERYLOGOFF), the tests of an open modal dialog or Esc menu, the macro applications' say,
// and the application's activation events. A refusal answers false and leaves its reason in the
// quit state's close result.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Messages of the quit checks.
namespace quit_message {
inline constexpr int32_t kRunningOperation = 0x1052794;  // an operation runs: end it?
}  // namespace quit_message

// The host's quit query for quit type `type` (1 ask, 2 save all, 3 discard all).
bool QueryUnloadApplication(int32_t type);
// Asks the current window first, then the others from the last one back, then the macro
// applications.
bool CanIQuit();
bool CanIQuitAtLogOff();
// Sets the application's CanUnload to the answer and, when it may go, unloads it.
void QueryLogOff();
// A modal or locked dialog, or the Esc menu, is open.
bool IsApplicationModal();
bool IsEscMenuOpen();
// The macro applications let the application quit with that quit type.
bool MacroApplicationsLetQuit(int32_t type);

void OnQueryUnloadAppProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CanIQuitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CanIQuit2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OnQueryLogOffProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsAppModalProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EscMenuStateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsMeCloseAppProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// EVENT_APLACTIVATE(), EVENT_APLDEACTIVATE(): the status object told, the active flag kept.
void EventAplActivateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventAplDeactivateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
