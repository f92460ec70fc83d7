#pragma once
// Runs the script of a macro (a kelto script text, script_parser.h) the way a file macro runs:
// parsed first, then run statement by statement, each echoed, a failing statement reported and
// ended while the run goes on (script_runner.h). While it runs, the objects its project loaded
// are global objects under their names; the names they hid come back afterwards. Macros that run
// macros nest at most kMaxMacroRunDepth deep, and the runs inside a run share one statement
// limit (kMaxStatementsRun), so that macros running macros in loops still end.

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "common/dispatch/dispatch_part.h"
#include "host/script/script_syntax.h"

namespace khost {

inline constexpr size_t kMaxMacroRunDepth = 8;

// The parsed script, or nothing with `error` set to the first syntax error ("line 3: ...").
[[nodiscard]] std::optional<script::Script> ParseScriptText(std::u16string_view text, std::string& error);

using NamedObject = std::pair<std::u16string, plat::ComPtr<kelto::CDispatchPart>>;

// Runs the macro `name`, echoed as "macro NAME" and "macro NAME ended". A text that does not
// parse runs nothing and raises the engine's "SyntaxError"; a run deeper than kMaxMacroRunDepth
// raises the engine's run error. Answers whether every statement ran without an error.
bool RunMacroScript(std::u16string_view name, std::u16string_view text, std::span<const NamedObject> globals,
                    std::ostream& out);
// How many macro runs are in progress.
size_t MacroRunDepth();

}  // namespace khost
