#pragma once
// The comma-separated forms of a text export: the 8-bit text (code page 932, line ends CR LF)
// turned into records of fields.

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

// Every paragraph (the text up to CR LF, or up to the end) is one field; a field that completes
// a record of `columns` fields ends with CR LF, the others with a comma, and the last field
// always ends its record with CR LF. A field is quoted unless it is numeric (its first byte a
// digit, "+", "-" or ".", every later byte a digit); double quotes inside a quoted field are
// doubled; an empty paragraph is an empty quoted field. A CR LF at the very end opens no further
// field. A column count below 1 counts as 1. Memory shortage raises std::bad_alloc.
[[nodiscard]] std::vector<uint8_t> ConvertParagraphsToCsv(std::span<const uint8_t> text, int32_t columns);

// Within each line, every run of blanks (space, tab, the double-byte blank 0x81 0x40) between
// two words becomes one comma; blanks at the start and end of a line go; CR LF stays.
[[nodiscard]] std::vector<uint8_t> ConvertBlanksToCsv(std::span<const uint8_t> text);

}  // namespace vlk
