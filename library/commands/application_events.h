#pragma once
// Events of the host application that the library answers by name: a key that no document takes,
// a registered message, the container's names while the program runs embedded, whether the
// application is active; and the module state they keep for the window set-up (the container's
// names, the window-loaded flag).

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

struct ContainerNames {
    std::u16string application;
    std::u16string document;
};

// The container's names of an embedded run, as the host told them (ONSETHOSTNAMES).
ContainerNames& StoredContainerNames();
// True once a window's status object has been attached: from then on the container names are
// passed on to "KeltoStatus" as they come.
bool WindowLoaded();
void SetWindowLoaded(bool loaded);
// The command line's current automatic-macro and automatic-load-message switches (1 off, 0 on).
int32_t GetMflAutoMacroMode();
int32_t GetMdlAutoMacroMode();
// Back to the values of a library just loaded.
void ClearApplicationEventState();

void EventKeyEventApl(int32_t key, int32_t shift);
void OnSetHostNames(const std::u16string& application, const std::u16string& document);

// EVENT_KEYEVENTAPL(key, shift), EVENT_RECEIVEMESSAGE(name, a, b, c), ONSETHOSTNAMES(application,
// document), GETAPLACTIVATE() -> bool.
void EventKeyEventAplProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EventReceiveMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OnSetHostNamesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetAplActivateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
