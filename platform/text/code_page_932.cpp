#include "platform/text/code_page_932.h"

#include "platform/text/iconv_converter.h"
#include "platform/util/utf16_string.h"

namespace plat {
namespace {

// One converter a direction, opened on first use per thread.
IconvConverter& DecodeConverter() {
    thread_local IconvConverter converter(kIconvUtf16Native, "CP932");
    return converter;
}

IconvConverter& EncodeConverter() {
    thread_local IconvConverter converter("CP932", kIconvUtf16Native);
    return converter;
}

}  // namespace

std::optional<std::u16string> Cp932ToUtf16(std::string_view bytes, Cp932Invalid invalid) {
    return DecodeToUtf16(DecodeConverter(), bytes, invalid == Cp932Invalid::kFail);
}

std::optional<std::string> Utf16ToCp932(std::u16string_view text) {
    IconvConverter& converter = EncodeConverter();
    if (!converter.IsOpen()) return std::nullopt;
    converter.Reset();

    std::string bytes(text.size() * 2, '\0');
    const char* in = reinterpret_cast<const char*>(text.data());
    size_t inLeft = text.size() * sizeof(char16_t);
    char* out = bytes.data();
    size_t outLeft = bytes.size();
    if (converter.Convert(in, inLeft, out, outLeft) != 0) return std::nullopt;
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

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
