#include "platform/text/code_page_932.h"

#include "platform/util/utf16_string.h"

namespace plat {

std::optional<std::u16string> Cp932ToUtf16(std::string_view bytes, Cp932Invalid invalid) {
    return CodePageToUtf16(kJapaneseCodePage, bytes, invalid);
}

std::optional<std::string> Utf16ToCp932(std::u16string_view text) { return Utf16ToCodePage(kJapaneseCodePage, text); }

std::string Utf16ToCp932Lossy(std::u16string_view text, size_t limit) {
    if (std::optional<std::string> whole = Utf16ToCp932(text); whole && whole->size() <= limit) return std::move(*whole);
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        const bool pair = i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
        const size_t units = pair ? 2 : 1;
        const std::string piece = Utf16ToCp932(text.substr(i, units)).value_or("?");
        if (piece.size() > limit - bytes.size()) break;
        bytes += piece;
        i += units;
    }
    return bytes;
}

}  // namespace plat
