/*
 * Converts one character at a time between stored bytes and a UTF-16 unit. Decoding goes by the
 * number of bytes given (one, two or a three-byte escape), and the double-byte forms share one
 * decoder. Encoding tries the private ranges first and then code page 932, and refuses a single
 * byte that would read back as something else. The font matters only through its character set: a
 * symbol font gives single bytes from 0x20 another meaning.
 */
#include "platform/text/stored_char.h"

#include <array>
#include <string_view>

#include "platform/text/char_width_class.h"
#include "platform/text/code_page_932.h"
#include "platform/text/code_page_932_table.h"
#include "platform/util/word_packing.h"

namespace plat {

namespace {

constexpr uint8_t kEscape = 0x1C;
constexpr uint8_t kLineCodeLead = 0xFD;
constexpr uint8_t kHalfWidthExternal = '"';
constexpr uint8_t kAsciiEscape = '.';
constexpr char16_t kSymbolFontBase = 0xF000;
constexpr char16_t kHalfWidthExternalBase = 0xE800;
constexpr char16_t kLineCodeBase = 0xE900;
constexpr char16_t kTab = 0x09;
constexpr char16_t kSubstituteMark = 0x3013;

bool IsSymbolFont(const FontDescription* font) { return font != nullptr && font->charSet == kSymbolCharSet; }

// One character of at most two bytes, converted into units on the stack.
std::optional<char16_t> DecodeCp932(std::string_view bytes) {
    std::array<char16_t, 2> units{};
    // There is room for two units, but anything other than exactly one is refused, so callers can
    // treat the result as a whole character.
    const auto count = Cp932ToUtf16(bytes, units, Cp932Invalid::kFail);
    if (!count || *count != 1) return std::nullopt;
    return units[0];
}

std::optional<char16_t> DecodeSingleByte(uint8_t byte, const FontDescription* font) {
    if (byte < 0x20 && byte != kTab) return std::nullopt;
    // In a symbol font byte 0x41 becomes U+F041 without passing through the code page. The tab is
    // below 0x20 and so stays a tab in every font.
    if (IsSymbolFont(font) && byte >= 0x20) return static_cast<char16_t>(kSymbolFontBase + byte);
    const char single = static_cast<char>(byte);
    return DecodeCp932(std::string_view(&single, 1));
}

// Whether a single byte read back is the same one-byte character: no escape or lead byte.
bool IsPlainSingleByte(uint8_t byte) {
    // 0xFD is excluded because DecodeStoredDoubleByte takes it as the first byte of a line code;
    // written alone it would swallow the byte after it.
    return (byte >= 0x20 || byte == kTab) && byte != kLineCodeLead && byte != 0xFE && !IsCp932LeadByte(byte);
}

// The code page 932 bytes of one unit: count 0 when it has none of one or two bytes.
struct Cp932Char {
    std::array<uint8_t, 2> bytes{};
    size_t count = 0;
};

// From the tables where they hold the unit (the common case, without building a string), else
// as the converter judges.
Cp932Char UnitToCp932(char16_t unit) {
    Cp932Char out;
    if (const Cp932Table* table = Cp932Table::Get()) {
        if (const uint16_t code = table->Code(unit); code != Cp932Table::kNoCode) {
            // A code from 0x100 is a double byte, lead first: 0x82A0 gives 0x82, 0xA0, while 0x41
            // gives one byte.
            if (code >= 0x100) out.bytes[out.count++] = HighByte(code);
            out.bytes[out.count++] = LowByte(code);
            return out;
        }
    }
    const auto text = Utf16ToCp932(std::u16string_view(&unit, 1));
    // Nothing has been put in the result yet, so a failed, empty or overlong conversion returns
    // count 0.
    if (!text || text->empty() || text->size() > out.bytes.size()) return out;
    for (const char byte : *text) out.bytes[out.count++] = static_cast<uint8_t>(byte);
    return out;
}

// The list must not be longer than the four bytes of out, as nothing checks it here; the longest
// form written below has three.
size_t Put(std::span<uint8_t, kMaxStoredCharBytes> out, std::initializer_list<uint8_t> bytes) {
    size_t count = 0;
    for (const uint8_t byte : bytes) out[count++] = byte;
    return count;
}

}  // namespace

std::optional<char16_t> DecodeStoredDoubleByte(uint8_t lead, uint8_t trail) {
    // Tested before the lead-byte check because code page 932 lead bytes end at 0xFC. Any trail
    // byte is accepted: 0xFD 0x05 gives U+E905.
    if (lead == kLineCodeLead) return static_cast<char16_t>(kLineCodeBase + trail);
    if (!IsCp932LeadByte(lead)) return std::nullopt;
    const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
    return DecodeCp932(std::string_view(bytes, 2));
}

std::optional<SpecialStoredChar> DecodeSpecialStoredChar(std::span<const uint8_t> bytes, const FontDescription* font) {
    if (bytes.size() == 1) {
        const auto unit = DecodeSingleByte(bytes[0], font);
        if (!unit) return std::nullopt;
        return SpecialStoredChar{*unit, 0};
    }
    if (bytes.size() == 2) {
        // A malformed double byte still stands for one character: the substitute mark.
        if (!IsCp932LeadByte(bytes[0]) && bytes[0] != kLineCodeLead) return std::nullopt;
        return SpecialStoredChar{DecodeStoredDoubleByte(bytes[0], bytes[1]).value_or(kSubstituteMark), 0};
    }
    if (bytes.size() != 3 || bytes[0] != kEscape) return std::nullopt;
    const uint8_t kind = bytes[1];
    const uint8_t code = bytes[2];
    if (kind == kHalfWidthExternal) return SpecialStoredChar{static_cast<char16_t>(kHalfWidthExternalBase + code), 0};
    if (kind == kAsciiEscape) {
        // Only printable ASCII is taken, the same range that EncodeStoredUnit writes in this form.
        if (code < 0x20 || code >= 0x7F) return std::nullopt;
        return SpecialStoredChar{code, 0};
    }
    if (kind < 0x40) return std::nullopt;
    const auto unit = DecodeStoredDoubleByte(kind, code);
    // A malformed pair inside an escape gives no unit, unlike the plain two-byte form, which gives
    // the substitute mark.
    if (!unit) return std::nullopt;
    return SpecialStoredChar{*unit, 0};
}

size_t EncodeStoredUnit(char16_t unit, const FontDescription* font, std::span<uint8_t, kMaxStoredCharBytes> out) {
    if (IsSymbolFont(font) && unit >= kSymbolFontBase + 0x20 && unit <= kSymbolFontBase + 0xFF) {
        // The cast keeps the low byte, which undoes the base because its low byte is zero: U+F041
        // gives 0x41. The two ranges below rely on the same.
        return Put(out, {static_cast<uint8_t>(unit)});
    }
    if (unit >= kHalfWidthExternalBase && unit <= kHalfWidthExternalBase + 0xFF) {
        return Put(out, {kEscape, kHalfWidthExternal, static_cast<uint8_t>(unit)});
    }
    if (unit >= kLineCodeBase && unit <= kLineCodeBase + 0xFF) return Put(out, {kLineCodeLead, static_cast<uint8_t>(unit)});
    const Cp932Char bytes = UnitToCp932(unit);
    if (bytes.count == 1) {
        const uint8_t byte = bytes.bytes[0];
        if (!IsPlainSingleByte(byte)) return 0;
        // A symbol font reads its single bytes as symbols: ASCII takes the escape there.
        if (!IsSymbolFont(font) || byte == kTab) return Put(out, {byte});
        // Other single bytes have no form in a symbol font: half-width katakana 0xB1 would read
        // back as U+F0B1, and the escape carries ASCII only.
        return byte >= 0x20 && byte < 0x7F ? Put(out, {kEscape, kAsciiEscape, byte}) : 0;
    }
    if (bytes.count != 2) return 0;
    return Put(out, {bytes.bytes[0], bytes.bytes[1]});
}

bool IsDoubleWidthUnit(char16_t unit, const FontDescription* font) {
    // The private ranges are settled before the general test, which sees the code but not the
    // font.
    if (IsSymbolFont(font) && unit >= kSymbolFontBase && unit <= kSymbolFontBase + 0xFF) return false;
    if (unit >= kHalfWidthExternalBase && unit <= kHalfWidthExternalBase + 0xFF) return false;
    return IsFullWidthCode(unit);
}

}  // namespace plat
