/*
 * Converts 8-bit text to and from UTF-16 through iconv, guided by one table that ties a character
 * set to its code page and iconv name. A conversion finds its entry there, takes the thread's
 * cached converter for the direction, and runs the text through it. A code page outside the table
 * gives nullopt before a converter is sought.
 */
#include "platform/text/code_page.h"

#include <array>
#include <memory>
#include <unordered_map>

#include "platform/text/code_page_932.h"
#include "platform/text/iconv_converter.h"

namespace plat {
namespace {

struct CodePageEntry {
    int32_t charSet;
    uint32_t codePage;
    const char* iconvName;
};

// Each character set and each code page occurs once, so the linear searches can stop at the first
// match in either column.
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

enum class Direction { kDecode, kEncode };

// The thread's converter of a known code page in one direction, opened on first use; null when
// iconv cannot open it.
IconvConverter* ConverterOf(const CodePageEntry& entry, Direction direction) {
    thread_local std::unordered_map<uint64_t, std::unique_ptr<IconvConverter>> converters;
    // The lowest bit holds the direction, so the two converters of a page never share an entry:
    // 932 gives 1864 for decoding and 1865 for encoding.
    const uint64_t key = uint64_t{entry.codePage} << 1 | (direction == Direction::kEncode ? 1u : 0u);
    std::unique_ptr<IconvConverter>& converter = converters[key];
    if (!converter) {
        // The target encoding comes first and the source second, so the two directions swap the
        // arguments.
        converter = direction == Direction::kDecode ? std::make_unique<IconvConverter>(kIconvUtf16Native, entry.iconvName)
                                                    : std::make_unique<IconvConverter>(entry.iconvName, kIconvUtf16Native);
    }
    // A converter that failed to open stays in the map, so later calls on this thread return null
    // without trying again.
    if (!converter->IsOpen()) return nullptr;
    // The converter is reused, so state left by an earlier conversion, such as one that stopped at
    // an error, must not reach the next text.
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

// The answer holds only for a byte at the start of a character, because a trail byte can have a
// value in the same ranges. Text must therefore be walked from a known character boundary.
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
    IconvConverter* converter = entry != nullptr ? ConverterOf(*entry, Direction::kDecode) : nullptr;
    if (converter == nullptr) return std::nullopt;
    return DecodeToUtf16(*converter, bytes, invalid == InvalidBytes::kFail);
}

std::optional<std::string> Utf16ToCodePage(uint32_t codePage, std::u16string_view text) {
    const CodePageEntry* entry = EntryOf(codePage);
    IconvConverter* converter = entry != nullptr ? ConverterOf(*entry, Direction::kEncode) : nullptr;
    if (converter == nullptr) return std::nullopt;

    // Every code page here takes at most two bytes for a UTF-16 unit.
    std::string bytes(text.size() * 2, '\0');
    const char* in = reinterpret_cast<const char*>(text.data());
    size_t inLeft = text.size() * sizeof(char16_t);
    char* out = bytes.data();
    size_t outLeft = bytes.size();
    // Flush writes to the same output after the text. If either step reports a nonzero result, the
    // whole conversion fails and no partial bytes are returned.
    if (converter->Convert(in, inLeft, out, outLeft) != 0 || converter->Flush(out, outLeft) != 0) return std::nullopt;
    // What outLeft still counts is unused room: three units that take 1, 2 and 2 bytes leave 1 of
    // the 6 reserved, so 5 remain.
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

}  // namespace plat
