#include "platform/text/code_page_932.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/util/utf16_string.h"

namespace plat {
namespace {

constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacementChar = 0xFFFD;
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One conversion direction, opened on first use per thread (iconv descriptors keep state and
// must not be shared between threads).
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != kNoConverter) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return cd_ != kNoConverter; }

    // Converts as much of the input as possible; stops at the first invalid or truncated
    // sequence. Returns the errno of the stop, or 0 when everything was converted.
    int Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* input = const_cast<char*>(in);
        const size_t result = iconv(cd_, &input, &inLeft, &out, &outLeft);
        in = input;
        return result == static_cast<size_t>(-1) ? errno : 0;
    }

private:
    iconv_t cd_;
};

Converter& DecodeConverter() {
    thread_local Converter converter(kUtf16Native, "CP932");
    return converter;
}

Converter& EncodeConverter() {
    thread_local Converter converter("CP932", kUtf16Native);
    return converter;
}

}  // namespace

std::optional<std::u16string> Cp932ToUtf16(std::string_view bytes, Cp932Invalid invalid) {
    Converter& converter = DecodeConverter();
    if (!converter.IsOpen()) return std::nullopt;

    // Every character of the code page is one UTF-16 unit and at least one byte.
    std::u16string text(bytes.size(), u'\0');
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = text.size() * sizeof(char16_t);
    while (inLeft > 0) {
        const int error = converter.Convert(in, inLeft, out, outLeft);
        if (error == 0) break;
        if ((error != EILSEQ && error != EINVAL) || invalid == Cp932Invalid::kFail) return std::nullopt;
        // Skip one byte so that an ASCII byte after a bad lead byte is still read.
        std::memcpy(out, &kReplacementChar, sizeof(char16_t));
        out += sizeof(char16_t);
        outLeft -= sizeof(char16_t);
        ++in;
        --inLeft;
    }
    text.resize(text.size() - outLeft / sizeof(char16_t));
    return text;
}

std::optional<std::string> Utf16ToCp932(std::u16string_view text) {
    Converter& converter = EncodeConverter();
    if (!converter.IsOpen()) return std::nullopt;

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
