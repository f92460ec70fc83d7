#pragma once
// Code page 932 (the Japanese 8-bit code page of Windows) to and from UTF-16, the code page of
// most of the program's boundaries; the conversions are those of code_page.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/code_page.h"

namespace plat {

// First byte of a two-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsCp932LeadByte(uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

using Cp932Invalid = InvalidBytes;

// UTF-16 of code page 932 bytes; nullopt when a sequence is invalid and `invalid` is kFail.
std::optional<std::u16string> Cp932ToUtf16(std::string_view bytes, Cp932Invalid invalid = Cp932Invalid::kFail);
// The same into units, which has room for as many units as there are bytes (nullopt when not):
// the number of units written.
std::optional<size_t> Cp932ToUtf16(std::string_view bytes, std::span<char16_t> units, Cp932Invalid invalid);
// Code page 932 of UTF-16 text; nullopt when a character has no code page 932 form or a
// surrogate is unpaired.
std::optional<std::string> Utf16ToCp932(std::u16string_view text);
// Code page 932 of UTF-16 text with "?" for each character that has no form there, at most
// `limit` bytes: the text stops before the first character that would pass it.
std::string Utf16ToCp932Lossy(std::u16string_view text, size_t limit = std::string::npos);

}  // namespace plat
