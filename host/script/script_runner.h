#pragma once
// Runs a parsed kelto script against the global objects and procedure libraries that the host
// registered, as late-bound calls by name. Every statement is echoed ("> ..."), followed by its
// non-empty result ("  = ...") or its error ("  ! ..."); an error ends that statement only.
// A script that would run more statements than its limit (kMaxStatementsRun; loops counted in
// full) is stopped there with an error: loops nested over collections that grow inside them would
// otherwise run for ever in effect, adding objects all the while.

#include <cstdint>
#include <ostream>

#include "host/script/script_syntax.h"

namespace khost {

inline constexpr uint64_t kMaxStatementsRun = 1'000'000;

// True when every statement ran without an error. `statementLimit` is kMaxStatementsRun but
// for tests and for scripts run inside scripts; `statementsRun`, when given, receives how many
// statements ran.
[[nodiscard]] bool RunScript(const script::Script& script, std::ostream& out, uint64_t statementLimit = kMaxStatementsRun,
                             uint64_t* statementsRun = nullptr);

}  // namespace khost
