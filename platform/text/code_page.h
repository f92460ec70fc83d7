#pragma once
// Windows code pages to and from UTF-16: the one place where the program converts 8-bit text.
// Conversions go through iconv; each thread opens its own descriptor for each code page it uses
// (iconv descriptors keep state and must not be shared between threads).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

inline constexpr uint32_t kJapaneseCodePage = 932;

enum class InvalidBytes {
    kFail,     // an invalid or truncated sequence makes the conversion fail
    kReplace,  // each byte that starts no valid character becomes U+FFFD
};

// The code page of a Windows character set: 0 → 1252, 77 → 10000 (Mac Roman), 128 → 932,
// 129 → 949, 130 → 1361, 134 → 936, 136 → 950, 161 → 1253, 162 → 1254, 163 → 1258, 177 → 1255,
// 178 → 1256, 186 → 1257, 204 → 1251, 222 → 874, 238 → 1250; nullopt for a set that has no code
// page here (the symbol and OEM sets, a set this table does not know).
std::optional<uint32_t> CodePageOfCharSet(int32_t charSet);
// The code page the text of a font of the set is in: that of CodePageOfCharSet, else (a set
// without a code page here) the Japanese code page, the system's own.
uint32_t TextCodePageOfCharSet(int32_t charSet);
// Whether the code page is one of those of CodePageOfCharSet, which are converted here.
bool IsKnownCodePage(uint32_t codePage);
// First byte of a two-byte character of the code page; false for every byte of a single-byte
// code page and of a code page not known here.
bool IsLeadByte(uint32_t codePage, uint8_t byte);

// UTF-16 of the code page's bytes; nullopt for a code page not known here, or for an invalid
// sequence when `invalid` is kFail.
std::optional<std::u16string> CodePageToUtf16(uint32_t codePage, std::string_view bytes,
                                              InvalidBytes invalid = InvalidBytes::kFail);
// The code page's bytes of UTF-16 text; nullopt for a code page not known here, a character
// without a form there or an unpaired surrogate.
std::optional<std::string> Utf16ToCodePage(uint32_t codePage, std::u16string_view text);

}  // namespace plat
