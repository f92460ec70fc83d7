#include "library/format/toolbox_format_procedures.h"

#include "common/dispatch/named_procedures.h"

namespace klib {
namespace {

// Kept in storage that is never destroyed: the library object's end unregisters it.
plat::ComPtr<kelto::CDispatchPart>& RegisteredEntries() {
    static auto* entries = new plat::ComPtr<kelto::CDispatchPart>();
    return *entries;
}

}  // namespace

void RegisterToolboxFormatProcedures() {
    plat::ComPtr<kelto::CDispatchPart>& entries = RegisteredEntries();
    if (entries) return;
    entries = kelto::AdoptDispatch(new CToolboxFormatProcedures);
    kelto::RegisterProcedureLibrary(entries);
}

void UnregisterToolboxFormatProcedures() {
    plat::ComPtr<kelto::CDispatchPart>& entries = RegisteredEntries();
    if (!entries) return;
    kelto::UnregisterProcedureLibrary(entries.Get());
    entries.Reset();
}

}  // namespace klib
