#include "platform/text/code_page.h"

#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/text/code_page_932.h"

namespace plat {
namespace {

struct CodePageEntry {
    int32_t charSet;
    uint32_t codePage;
    const char* iconvName;
};

constexpr auto kCodePages = std::to_array<CodePageEntry>({
    {0, 1252, "CP1252"},
    {77, 10000, "MACINTOSH"},
    {128, kJapaneseCodePage, "CP932"},
    {129, 949, "CP949"},
    {130, 1361, "JOHAB"},
    {134, 936, "CP936"},
    {136, 950, "CP950"},
    {161, 1253, "CP1253"},
    {162, 1254, "CP1254"},
    {163, 1258, "CP1258"},
    {177, 1255, "CP1255"},
    {178, 1256, "CP1256"},
    {186, 1257, "CP1257"},
    {204, 1251, "CP1251"},
    {222, 874, "CP874"},
    {238, 1250, "CP1250"},
});

const CodePageEntry* EntryOf(uint32_t codePage) {
    for (const CodePageEntry& entry : kCodePages) {
        if (entry.codePage == codePage) return &entry;
    }
    return nullptr;
}

constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacementChar = 0xFFFD;
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One conversion direction of one code page.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != kNoConverter) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return cd_ != kNoConverter; }
    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much of the input as possible; stops at the first invalid or truncated
    // sequence. Returns the errno of the stop, or 0 when everything was converted.
    int Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        char* input = const_cast<char*>(in);
        const size_t result = iconv(cd_, &input, &inLeft, &out, &outLeft);
        in = input;
        return result == static_cast<size_t>(-1) ? errno : 0;
    }
    // Writes what a stateful conversion still holds back.
    int Flush(char*& out, size_t& outLeft) {
        const size_t result = iconv(cd_, nullptr, nullptr, &out, &outLeft);
        return result == static_cast<size_t>(-1) ? errno : 0;
    }

private:
    iconv_t cd_;
};

enum class Direction { kDecode, kEncode };

// The thread's converter of a known code page in one direction, opened on first use; null when
// iconv cannot open it.
Converter* ConverterOf(const CodePageEntry& entry, Direction direction) {
    thread_local std::unordered_map<uint64_t, std::unique_ptr<Converter>> converters;
    const uint64_t key = uint64_t{entry.codePage} << 1 | (direction == Direction::kEncode ? 1u : 0u);
    std::unique_ptr<Converter>& converter = converters[key];
    if (!converter) {
        converter = direction == Direction::kDecode ? std::make_unique<Converter>(kUtf16Native, entry.iconvName)
                                                    : std::make_unique<Converter>(entry.iconvName, kUtf16Native);
    }
    if (!converter->IsOpen()) return nullptr;
    converter->Reset();
    return converter.get();
}

}  // namespace

std::optional<uint32_t> CodePageOfCharSet(int32_t charSet) {
    for (const CodePageEntry& entry : kCodePages) {
        if (entry.charSet == charSet) return entry.codePage;
    }
    return std::nullopt;
}

uint32_t TextCodePageOfCharSet(int32_t charSet) { return CodePageOfCharSet(charSet).value_or(kJapaneseCodePage); }

bool IsKnownCodePage(uint32_t codePage) { return EntryOf(codePage) != nullptr; }

bool IsLeadByte(uint32_t codePage, uint8_t byte) {
    switch (codePage) {
        case kJapaneseCodePage: return IsCp932LeadByte(byte);
        case 936:
        case 949:
        case 950: return byte >= 0x81 && byte <= 0xFE;
        case 1361: return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xDE) || (byte >= 0xE0 && byte <= 0xF9);
        default: return false;
    }
}

std::optional<std::u16string> CodePageToUtf16(uint32_t codePage, std::string_view bytes, InvalidBytes invalid) {
    const CodePageEntry* entry = EntryOf(codePage);
    Converter* converter = entry != nullptr ? ConverterOf(*entry, Direction::kDecode) : nullptr;
    if (converter == nullptr) return std::nullopt;

    // A byte gives at most one UTF-16 unit, a held-back base character and its mark two.
    std::u16string text(bytes.size() + 2, u'\0');
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = text.size() * sizeof(char16_t);
    while (inLeft > 0) {
        const int error = converter->Convert(in, inLeft, out, outLeft);
        if (error == 0) break;
        if ((error != EILSEQ && error != EINVAL) || invalid == InvalidBytes::kFail) return std::nullopt;
        // Skip one byte so that an ASCII byte after a bad lead byte is still read.
        std::memcpy(out, &kReplacementChar, sizeof(char16_t));
        out += sizeof(char16_t);
        outLeft -= sizeof(char16_t);
        ++in;
        --inLeft;
    }
    if (converter->Flush(out, outLeft) != 0) return std::nullopt;
    text.resize(text.size() - outLeft / sizeof(char16_t));
    return text;
}

std::optional<std::string> Utf16ToCodePage(uint32_t codePage, std::u16string_view text) {
    const CodePageEntry* entry = EntryOf(codePage);
    Converter* converter = entry != nullptr ? ConverterOf(*entry, Direction::kEncode) : nullptr;
    if (converter == nullptr) return std::nullopt;

    // Every code page here takes at most two bytes for a UTF-16 unit.
    std::string bytes(text.size() * 2, '\0');
    const char* in = reinterpret_cast<const char*>(text.data());
    size_t inLeft = text.size() * sizeof(char16_t);
    char* out = bytes.data();
    size_t outLeft = bytes.size();
    if (converter->Convert(in, inLeft, out, outLeft) != 0 || converter->Flush(out, outLeft) != 0) return std::nullopt;
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

}  // namespace plat
