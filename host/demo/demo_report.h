#pragma once
// How the document demo prints its report on standard output: sections, quoted Japanese text
// in UTF-8, padded columns and failed steps.

#include <cstdint>
#include <string>
#include <string_view>

namespace khost::demo {

std::string Utf8(std::u16string_view text);
// The text in double quotes, cut after its first 24 units with an ellipsis.
std::string Quoted(std::u16string_view text);
// 16 lower-case hexadecimal digits.
std::string Hex(uint64_t value);
// The text followed by spaces up to width bytes (at least one space).
std::string Padded(std::string_view text, size_t width);

// A blank line and the section's title.
void PrintSection(std::string_view title);
// Reports a step that did not work; always false.
bool ReportFailure(const std::string& what);

}  // namespace khost::demo
