#pragma once
// Reads a kelto script: one call a line, '#' starts a comment.
//
//   Windows.Add "Letter"              call a member (arguments after it, or in parentheses);
//   Windows(1).Caption                a non-empty result is printed; obj(args) is the
//                                     default member
//   StatusBar.Caption = "Ready"       property put; `set obj.Parent = $x` puts by reference
//   $w = Windows.Item(2)              script variable
//   call SHOWGUIDANCE "Saved"         named procedure
//   for each $w in Windows ... next   enumeration
//
// Literals: 12, -3, 2.5, "text" ("" for a quote), True, False, Nothing, Empty.
//
// A line longer than kMaxLineUnits UTF-16 units and a call with more than kMaxCallArguments
// arguments are syntax errors.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/script/script_syntax.h"

namespace khost::script {

inline constexpr size_t kMaxLineUnits = 4096;
inline constexpr size_t kMaxCallArguments = 64;

struct SyntaxError {
    size_t line = 0;
    std::string message;
};

// The script, or the syntax errors that stop it from running.
struct ParseResult {
    Script script;
    std::vector<SyntaxError> errors;
};

[[nodiscard]] ParseResult ParseScript(std::u16string_view text);

}  // namespace khost::script
