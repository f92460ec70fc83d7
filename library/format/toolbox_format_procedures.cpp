#include "library/format/toolbox_format_procedures.h"

#include "library/frame/shared_procedure_library.h"

namespace klib {
namespace {

// Never destroyed: the last library object's end unregisters the entries.
CSharedProcedureLibrary& TheToolboxFormatLibrary() {
    static auto* library =
        new CSharedProcedureLibrary([] { return kelto::AdoptDispatch(new CToolboxFormatProcedures); });
    return *library;
}

}  // namespace

void RegisterToolboxFormatProcedures() { TheToolboxFormatLibrary().Acquire(); }

void UnregisterToolboxFormatProcedures() { TheToolboxFormatLibrary().Release(); }

}  // namespace klib
