#pragma once
// Errors that a server describes itself: the message, status code, error number and help topic
// that the automation caller receives. Raising one records its status as the runtime's current
// error (MacroErrorCode carries the status) and throws a CMacroException that carries the report.

#include <cstdint>
#include <string>

#include "common/runtime/macro_error.h"

namespace kelto {

struct MacroErrorReport {
    uint32_t category = 0;    // the runtime's category of the error
    std::u16string message;   // shown to the user
    int32_t status = 0;       // the OLE status code (HRESULT) of the error
    int32_t number = 0;       // the error number
    uint32_t identifier = 0;  // the server's identifier of the error
    std::u16string helpFile;  // empty: no help
    uint32_t helpContext = 0;  // topic in helpFile
    std::u16string name;      // the macro engine's name of the error (engine_error.h); empty otherwise
};

// Records report.status (a failure code) as the current error and throws the report with it.
[[noreturn]] void RaiseDescribedMacroError(MacroErrorReport report);

}  // namespace kelto
