#pragma once
// UTF-16 string helpers: lengths, comparisons, bounded copies, and conversions to and from
// UTF-8 for file-system paths and logs.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/util/ascii_case.h"

namespace plat {

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
// The code a high and a low surrogate stand for together.
constexpr char32_t CombineSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Units before the terminating 0, looking at no more than maxUnits; 0 for null.
size_t Utf16Length(const char16_t* text, size_t maxUnits);

// Code-unit order: negative, zero or positive.
int Utf16Compare(std::u16string_view a, std::u16string_view b);
inline int Utf16CompareNoCaseAscii(std::u16string_view a, std::u16string_view b) { return CompareNoCaseAscii(a, b); }

// Copies src into dst, which holds capacity units, and terminates it with 0; stops early rather
// than split a surrogate pair. Returns the units copied (0 and nothing written when capacity
// is 0).
size_t Utf16CopyBounded(char16_t* dst, size_t capacity, std::u16string_view src);
// The first maxUnits units of text, one fewer rather than split a surrogate pair.
std::u16string_view Utf16Prefix(std::u16string_view text, size_t maxUnits);

// Ill-formed input (bad UTF-8 sequences, unpaired surrogates) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Whether every surrogate is paired, so that the text survives a round trip through UTF-8.
bool Utf16IsWellFormed(std::u16string_view text);

}  // namespace plat
