/*
 * Publishes the message-state query through one shared procedure library. Each register call takes
 * a hold on it that an unregister call must give back.
 */
#include "library/messages/message_state_procedures.h"

#include "library/frame/shared_procedure_library.h"
#include "library/messages/message_box_state.h"

namespace klib {
namespace {

// Never destroyed: the last library object's end unregisters the entries.
CSharedProcedureLibrary& TheMessageStateLibrary() {
    // Built on first use, so it does not depend on the order of static initialisation.
    static auto* library =
        new CSharedProcedureLibrary([] { return kelto::AdoptDispatch(new CMessageStateProcedures); });
    return *library;
}

}  // namespace

void ErrorDialogOpenedProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // -1 is the automation value for True.
    result.SetBool(IsMessageDialogUp() ? -1 : 0);
}

void RegisterMessageStateProcedures() { TheMessageStateLibrary().Acquire(); }

void UnregisterMessageStateProcedures() { TheMessageStateLibrary().Release(); }

}  // namespace klib
