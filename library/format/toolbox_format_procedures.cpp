#include "library/format/toolbox_format_procedures.h"

#include "common/dispatch/named_procedures.h"

namespace klib {
namespace {

// The registered entries and the library objects using them; in storage that is never destroyed,
// for the last library object's end unregisters them.
struct Registration {
    plat::ComPtr<kelto::CDispatchPart> entries;
    int users = 0;
};

Registration& TheRegistration() {
    static auto* registration = new Registration;
    return *registration;
}

}  // namespace

void RegisterToolboxFormatProcedures() {
    Registration& registration = TheRegistration();
    if (registration.users++ > 0) return;
    registration.entries = kelto::AdoptDispatch(new CToolboxFormatProcedures);
    kelto::RegisterProcedureLibrary(registration.entries);
}

void UnregisterToolboxFormatProcedures() {
    Registration& registration = TheRegistration();
    if (registration.users == 0 || --registration.users > 0) return;
    kelto::UnregisterProcedureLibrary(registration.entries.Get());
    registration.entries.Reset();
}

}  // namespace klib
