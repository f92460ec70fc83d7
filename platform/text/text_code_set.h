#pragma once
// The code sets a text file may be written in, by the names the conversion library gives them
// (without regard to ASCII case): "ShiftJIS" (code page 932), "Unicode" (UTF-16), "UTF-8", "EUC"
// (EUC-JP) and "JIS" (ISO-2022-JP, with half-width kana); and their text as UTF-16.

#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class TextCodeSet {
    kShiftJis,
    kUnicode,  // UTF-16, little-endian unless a byte-order mark says otherwise
    kUtf8,
    kEuc,
    kJis,
};

// The code set of that name; none for any other name.
[[nodiscard]] std::optional<TextCodeSet> TextCodeSetNamed(std::u16string_view name);

// The text of bytes in the code set, a byte-order mark at its start left out. Each byte that
// starts no valid character becomes U+FFFD (a lone last byte of UTF-16 too). None when the
// system cannot convert the code set.
[[nodiscard]] std::optional<std::u16string> DecodeTextCodeSet(TextCodeSet codeSet, std::string_view bytes);

}  // namespace plat
