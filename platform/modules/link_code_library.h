#pragma once
// The link-code library "VAVIZOVUV.DLL": our own module that turns the text of a link into a
// short code and back. Its entries are bound by ordinal; an ordinal entry is named "#"
// followed by the ordinal in decimal.
//   #20 (buffer)  buffer: a 256-byte field holding a NUL-terminated code page 932 text. The
//                 result is a malloc'd NUL-terminated string of exactly three code bytes, or 0
//                 for an empty or unterminated text or when memory runs out.
//   #21 (buffer)  buffer: a 256-byte field whose first three bytes are a code. The result is
//                 the malloc'd NUL-terminated text of that code, or 0 for a code it never gave.
//   #23 (text)    text: a NUL-terminated string whose first three bytes are a code (a shorter
//                 string gives 0). The result is as #21's.
//   #10 (text)    text: a NUL-terminated string of codes, one after the other. The result is the
//                 malloc'd NUL-terminated join of their texts in order, or 0 for an empty text, a
//                 length that is not a whole number of codes, a code it never gave or when memory
//                 runs out.
// The caller frees every result with free().
//
// A code is three printable ASCII bytes (digits and letters), so that it passes unchanged
// through code page 932 and UTF-16. The library keeps one table per process: a text gets the
// same code for as long as the process runs, and a code gives back exactly the text it was
// made for. The first code tried for a text is derived from its bytes, so that a text that met
// no other text on the same code keeps its code from one run to the next.

#include <string_view>

#include "platform/modules/module_table.h"

namespace plat {

inline constexpr std::string_view kLinkCodeLibraryName = "VAVIZOVUV.DLL";
inline constexpr std::string_view kLinkTextToCodeEntry = "#20";
inline constexpr std::string_view kLinkCodeToTextEntry = "#21";
inline constexpr std::string_view kLinkStringCodeToTextEntry = "#23";
inline constexpr std::string_view kLinkCodesToTextEntry = "#10";
// Bytes of the field that both entries read.
inline constexpr size_t kLinkCodeBufferSize = 256;
// Bytes of a code.
inline constexpr size_t kLinkCodeLength = 3;

// Registers the module in the table unless a module of that name is there already (an earlier
// registration, or a stand-in of a test); true when the name can be loaded afterwards.
[[nodiscard]] bool EnsureLinkCodeLibraryRegistered(ModuleTable& table);

}  // namespace plat
