#pragma once
// Errors of the host's macro engine. The engine tells its errors apart by name: a look-up of a
// name it does not hold raises "SearchError", a name it refuses "ConstraintError", a script it
// cannot parse "SyntaxError". An engine error travels as a CMacroException whose report carries
// the name, the engine's error code (the report's number) and a message; the engine also keeps
// it as its LastError, whose Code a caller reads after catching it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/exceptions.h"

namespace kelto {

inline constexpr char16_t kSearchErrorName[] = u"SearchError";
inline constexpr char16_t kConstraintErrorName[] = u"ConstraintError";
inline constexpr char16_t kSyntaxErrorName[] = u"SyntaxError";
// A macro ended its run with an error number of its own (the engine's macro exception).
inline constexpr char16_t kMacroExceptionName[] = u"MacroException";

// The engine's status of its errors: a failure (E_FAIL) with the engine's code as the number.
inline constexpr int32_t kEngineErrorStatus = static_cast<int32_t>(0x80004005);

// Records the error as the runtime's current error and throws it (name, code, message).
[[noreturn]] void RaiseEngineError(std::u16string_view name, int32_t code, std::u16string message);

// The engine's name of a caught error: empty for an error that is not the engine's.
[[nodiscard]] std::u16string_view EngineErrorName(const plat::CException& error);
// The engine's code of a caught engine error, 0 for any other error.
[[nodiscard]] int32_t EngineErrorCode(const plat::CException& error);

}  // namespace kelto
