#pragma once
// Code page 932 conversions into a bounded output, as stored records and fixed fields take
// them: whole characters only, so a limit never leaves half of a double-byte character.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace plat {

// Bytes of a path converted for a stored field.
inline constexpr size_t kMaxStoredPathBytes = 260;

struct BoundedConversion {
    size_t length = 0;  // units or bytes written; 0 when nothing converts
    bool cut = false;   // the output held only the first part of the input
};

// Code page 932 of UTF-16 text, at most out.size() bytes, not terminated. Length 0 when a
// character within the part that fits has no code page 932 form.
BoundedConversion Utf16ToCp932Bounded(std::u16string_view text, std::span<char> out);
// UTF-16 of code page 932 bytes, at most out.size() units, not terminated. Length 0 when the
// part that fits holds an invalid or truncated sequence.
BoundedConversion Cp932ToUtf16Bounded(std::string_view bytes, std::span<char16_t> out);

// The double-byte form (lead byte high) of a single-byte character (ASCII or half-width
// katakana); 0 when it has none.
uint16_t FullWidthCp932Of(uint8_t byte);

}  // namespace plat
