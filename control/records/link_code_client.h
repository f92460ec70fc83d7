#pragma once
// The calls of the passes into the link-code library "VAVIZOVUV.DLL": the library is loaded by
// name for each conversion and freed right after. A missing library, a text or code that has
// no code page 932 form, and a refusal of the library all give nullopt.

#include <optional>
#include <string>
#include <string_view>

namespace vlk {

// Calls one entry of the library with a 256-byte field holding the bytes (cut to leave room
// for the NUL); the result's bytes, or nullopt.
[[nodiscard]] std::optional<std::string> CallLinkCodeEntry(std::string_view entryName, std::string_view bytes);
// The code (at most 3 units) of a link text.
[[nodiscard]] std::optional<std::u16string> LinkTextToCode(std::u16string_view text);
// The text of a code, at most maxUnits units of it.
[[nodiscard]] std::optional<std::u16string> LinkCodeToText(std::u16string_view code, size_t maxUnits);

}  // namespace vlk
