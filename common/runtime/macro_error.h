#pragma once
// Errors of the automation runtime. Raising one records it as the runtime's current error,
// together with the current-argument position, and throws CMacroException, a class-library
// exception that unwinds to the runtime's dispatch. Code that catches one and carries on calls
// ResetMacroError.

#include <cstdint>
#include <memory>

#include "platform/base/exceptions.h"

namespace kelto {

enum class MacroErrorCode : int32_t {
    kNone = 0,
    kInvalidCall = 5,  // an argument outside what the procedure accepts
    kOverflow = 6,
    kOutOfMemory = 7,
    kMissingElement = 9,  // no array element at that index or key
    kTypeMismatch = 13,
    kProcedureNotFound = 35,     // no registered procedure library has a procedure of that name
    kMemberNotFound = 438,       // no member with that DISPID, or not the accessor the call asks for
    kNoDefaultValue = 443,       // an object or reference without a default value
    kArgumentNotOptional = 449,  // a required argument was not passed
    kWrongArgumentCount = 450,   // more arguments than the member takes
    // A member whose work is not built yet: the OLE code E_NOTIMPL, which is what an automation
    // client reports when a server answers a call with it.
    kNotImplemented = static_cast<int32_t>(0x80004001),
};

struct MacroError {
    MacroErrorCode code = MacroErrorCode::kNone;
    uint32_t argument = 0;  // 1-based argument named by the current-argument position, or 0
};

struct MacroErrorReport;  // common/runtime/macro_error_report.h

class CMacroException : public plat::CException {
public:
    explicit CMacroException(MacroError error) : error_(error) {}
    // An error that a server described itself (message, status, number, help topic).
    CMacroException(MacroError error, std::shared_ptr<const MacroErrorReport> report)
        : error_(error), report_(std::move(report)) {}
    const MacroError& GetError() const { return error_; }
    // The server's description; null for the runtime's own errors.
    const MacroErrorReport* GetReport() const { return report_.get(); }
    const char* what() const noexcept override { return "automation runtime error"; }

private:
    MacroError error_;
    std::shared_ptr<const MacroErrorReport> report_;
};

// The current-argument position: {0, i + 1} while argument i is read or converted, so that an
// error raised meanwhile names argument i + 1.
struct MacroArgPosition {
    uint32_t first = 0;
    uint32_t second = 0;
};
MacroArgPosition GetCurrentArgPosition();
void SetCurrentArgPosition(MacroArgPosition position);

// Records the error as current and throws.
[[noreturn]] void RaiseMacroError(MacroErrorCode code);
const MacroError& CurrentMacroError();
void ResetMacroError();

}  // namespace kelto
