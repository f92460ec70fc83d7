/*
 * Wraps an iconv handle and turns its -1 results into errno values. DecodeToUtf16 drives one whole
 * conversion: Reset, then Convert until the input is used up, with a replacement for each bad
 * byte, then Flush. The handle must be open before any call other than IsOpen.
 */
#include "platform/text/iconv_converter.h"

#include <cerrno>
#include <cstring>

namespace plat {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr char16_t kReplacementChar = 0xFFFD;

}  // namespace

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
    if (cd_ != kNoConverter) iconv_close(cd_);
}

bool IconvConverter::IsOpen() const { return cd_ != kNoConverter; }

void IconvConverter::Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

int IconvConverter::Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    // iconv takes a mutable input pointer but never writes through it.
    char* input = const_cast<char*>(in);
    const size_t result = iconv(cd_, &input, &inLeft, &out, &outLeft);
    in = input;
    return result == static_cast<size_t>(-1) ? errno : 0;
}

int IconvConverter::Flush(char*& out, size_t& outLeft) {
    const size_t result = iconv(cd_, nullptr, nullptr, &out, &outLeft);
    return result == static_cast<size_t>(-1) ? errno : 0;
}

std::optional<std::u16string> DecodeToUtf16(IconvConverter& converter, std::string_view bytes, bool failOnInvalid) {
    if (!converter.IsOpen()) return std::nullopt;
    converter.Reset();
    // One unit per byte plus two for a held-back character and its mark, so 3 bytes get room for 5
    // units.
    std::u16string text(bytes.size() + 2, u'\0');
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = text.size() * sizeof(char16_t);
    while (inLeft > 0) {
        const int error = converter.Convert(in, inLeft, out, outLeft);
        if (error == 0) break;
        // Any other error, such as E2BIG, fails even in lenient mode. A UTF-8 sequence cut to E3
        // 81 stops twice, first as truncated and then as invalid, and gives two U+FFFD.
        if ((error != EILSEQ && error != EINVAL) || failOnInvalid) return std::nullopt;
        // Skip one byte so that an ASCII byte after a bad lead byte is still read.
        std::memcpy(out, &kReplacementChar, sizeof(char16_t));
        out += sizeof(char16_t);
        outLeft -= sizeof(char16_t);
        ++in;
        --inLeft;
    }
    // Must run before the resize, since it can still write units and lower outLeft.
    if (converter.Flush(out, outLeft) != 0) return std::nullopt;
    text.resize(text.size() - outLeft / sizeof(char16_t));
    return text;
}

}  // namespace plat
