/*
 * Translates single stored characters to UTF-16 units and back, and answers questions about their
 * bytes. For reading, StoredCharLength measures a character by its first byte, and
 * DecodeStoredChar expects exactly that slice; DecodeStoredString repeats the two steps along a
 * string. Writing goes through EncodeStoredChar, which tries its own special cases, then the text
 * library, and finally lets the symbol table override the result. The functions keep no state
 * between calls, so the font that gives a byte its meaning has to be passed in each time.
 */
#include "control/records/stored_chars.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "platform/text/char_map.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLineCodeLead = 0xFD;
constexpr uint8_t kHalfWidthEscape = '"';

// The unit of a control code 0xFE x by x.
char16_t ControlUnit(uint8_t selector) {
    // An unknown selector gives a line feed, and so does a 0xFE with no second byte, for which
    // DecodeStoredChar passes 0.
    switch (selector) {
        case 'B': return 0x000C;
        case 'C': return 0x000B;
        case 'D': return 0x0012;
        case 'I': return 0x000D;
        default: return 0x000A;
    }
}

// The two bytes follow kStoredEscapeLead in the stored form: 0x2030 is written 0x1C 0xF6 0x87.
struct SymbolEscape {
    char16_t unit;
    uint8_t high;
    uint8_t low;
};

// Symbols that are always written as escapes into the user-defined area, sorted by unit.
constexpr std::array<SymbolEscape, 31> kSymbolEscapes{{
    {0x2020, 0xF5, 0x71}, {0x2021, 0xF5, 0x72}, {0x2030, 0xF6, 0x87}, {0x212B, 0xF6, 0xA0},
    {0x2200, 0xF6, 0x4F}, {0x2202, 0xF6, 0x82}, {0x2203, 0xF6, 0x4E}, {0x2207, 0xF6, 0x83},
    {0x2208, 0xF6, 0xA1}, {0x220B, 0xF6, 0xA2}, {0x221D, 0xF6, 0x81}, {0x2220, 0xF6, 0xA5},
    {0x2229, 0xF6, 0xA4}, {0x222A, 0xF6, 0xA3}, {0x222B, 0xF6, 0xAC}, {0x222C, 0xF6, 0xAD},
    {0x2235, 0xF6, 0xAB}, {0x223D, 0xF6, 0xAA}, {0x2252, 0xF6, 0xA9}, {0x2261, 0xF6, 0xA8},
    {0x226A, 0xF6, 0x77}, {0x226B, 0xF6, 0x78}, {0x2282, 0xF6, 0x44}, {0x2283, 0xF6, 0x45},
    {0x2286, 0xF6, 0x48}, {0x2287, 0xF6, 0x49}, {0x22A5, 0xF6, 0xA6}, {0x2312, 0xF6, 0xA7},
    {0x266A, 0xF5, 0x70}, {0x266D, 0xF5, 0x6F}, {0x266F, 0xF5, 0x6E},
}};

// The binary search relies on kSymbolEscapes staying sorted by unit; an entry added out of order
// could be missed.
const SymbolEscape* FindSymbolEscape(char16_t unit) {
    const auto found = std::lower_bound(kSymbolEscapes.begin(), kSymbolEscapes.end(), unit,
                                        [](const SymbolEscape& entry, char16_t key) { return entry.unit < key; });
    return found != kSymbolEscapes.end() && found->unit == unit ? &*found : nullptr;
}

// The maker's mark fonts have glyphs of their own at these three units.
bool IsMarkFontUnit(char16_t unit) { return unit == 0x2020 || unit == 0x2021 || unit == 0x2030; }

// The face name must equal a listed one exactly, including case.
bool IsMarkFont(const plat::FontDescription& font) {
    static constexpr std::u16string_view kMarkFonts[] = {
        u"VellUnitMark",  u"VellUnitMarkG",  u"VellEditMark",   u"VellHalfMark",   u"VellHalfMarkG",
        u"VellKanaMark",  u"VellKanaMarkG",  u"VellOubunMark",  u"VellOubunMarkG", u"VellWabunMark",
        u"VellWabunMarkG", u"Windings",      u"Symbol",         u"Monotype Sorts",
    };
    const std::u16string_view face = font.FaceName();
    return std::find(std::begin(kMarkFonts), std::end(kMarkFonts), face) != std::end(kMarkFonts);
}

// The list must fit the bytes array, as the loop does not check; the longest list passed in this
// file has three bytes.
StoredChar StoredOf(std::initializer_list<uint8_t> bytes) {
    StoredChar stored;
    for (const uint8_t byte : bytes) stored.bytes[stored.count++] = byte;
    return stored;
}

// The class before conversion: which of the text library's two conversions applies.
int32_t ClassOf(std::span<const uint8_t> bytes) {
    if (bytes.size() == 2) {
        const uint8_t trail = bytes[1];
        // 0x81 0x40 is plain, while 0x81 0x7F is malformed and takes the same conversion as single
        // bytes and escapes.
        return trail >= 0x40 && trail <= 0xFC && trail != 0x7F ? stored_char_class::kPlain
                                                               : stored_char_class::kMalformedDouble;
    }
    if (bytes.size() == 3 && bytes[1] == kHalfWidthEscape) return stored_char_class::kHalfWidthEscape;
    return stored_char_class::kSpecial;
}

}  // namespace

size_t StoredCharLength(uint8_t first) {
    if (first == kTab) return 1;
    if (first == kStoredEscapeLead) return 3;
    // 0xFD and 0xFE lie outside the code page's lead bytes (0x81-0x9F and 0xE0-0xFC), so they have
    // to be named here.
    if (first == kLineCodeLead || first == kStoredControlLead || plat::IsCp932LeadByte(first)) return 2;
    return 1;
}

DecodedStoredChar DecodeStoredChar(std::span<const uint8_t> bytes, const plat::FontDescription* font) {
    if (bytes.empty()) return {};
    if (bytes[0] == kTab) return {u'\t', stored_char_class::kPlain};
    if (bytes[0] == kStoredControlLead) return {ControlUnit(bytes.size() > 1 ? bytes[1] : 0), stored_char_class::kPlain};
    int32_t charClass = ClassOf(bytes);
    std::optional<char16_t> unit;
    if (charClass == stored_char_class::kPlain) {
        // ClassOf gives kPlain just for two bytes, so bytes[1] exists.
        unit = plat::DecodeStoredDoubleByte(bytes[0], bytes[1]);
    } else if (const auto special = plat::DecodeSpecialStoredChar(bytes, font)) {
        unit = special->unit;
        // A half-width escape or malformed double keeps its negative class; the library's selector
        // replaces kSpecial alone.
        if (charClass == stored_char_class::kSpecial) charClass = special->fontSelector;
    }
    if (!unit) return {};
    return {*unit, charClass};
}

std::u16string DecodeStoredString(std::span<const uint8_t> bytes) {
    // The search looks at raw bytes, so a 0 in the second place of a two-byte character ends the
    // text too.
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    const std::span<const uint8_t> text(bytes.begin(), end);
    std::u16string units;
    for (size_t at = 0; at < text.size();) {
        const size_t length = StoredCharLength(text[at]);
        // A lone 0x82 at the end needs two bytes but has one left, so the loop stops without
        // giving a unit for it.
        if (length > text.size() - at) break;
        const DecodedStoredChar decoded = DecodeStoredChar(text.subspan(at, length), nullptr);
        // There is no font here to give the other classes their glyphs; the space keeps one unit
        // for each stored character.
        units.push_back(decoded.charClass == stored_char_class::kPlain ? decoded.unit : u' ');
        at += length;
    }
    return units;
}

StoredChar EncodeStoredChar(char16_t unit, const plat::FontDescription* font, StoredChar* copy) {
    StoredChar stored;
    // Without a font, these two units get forms that NeedsFontCode reports: the byte 0xA5, and an
    // escape with '.' second.
    if (unit == 0x00B7 && font == nullptr) {
        stored = StoredOf({0xA5});
    } else if (unit == u'~' && font == nullptr) {
        stored = StoredOf({kStoredEscapeLead, '.', '~'});
    } else {
        stored.count = plat::EncodeStoredUnit(unit, font, stored.bytes);
        // 0x81 0x40 is the full-width space, so an unwritable unit still fills the cell width it
        // has in the font.
        if (stored.count == 0) stored = plat::IsDoubleWidthUnit(unit, font) ? StoredOf({0x81, 0x40}) : StoredOf({0x20});
    }
    if (copy != nullptr) *copy = stored;
    const SymbolEscape* symbol = FindSymbolEscape(unit);
    if (symbol == nullptr) return stored;
    // The exception needs a font: with none, 0x2020 is written 0x1C 0xF5 0x71 like the other
    // symbols.
    if (IsMarkFontUnit(unit) && font != nullptr && IsMarkFont(*font)) return stored;
    return StoredOf({kStoredEscapeLead, symbol->high, symbol->low});
}

bool NeedsFontCode(std::span<const uint8_t> bytes) {
    if (bytes.size() == 1) {
        const uint8_t byte = bytes[0];
        // 0xA5 is the one byte from 0x80 up that counts here.
        return byte == 0xA5 || (byte != ' ' && byte < 0x80);
    }
    if (bytes.size() == 3) return bytes[1] == ' ' || bytes[1] == '.' || bytes[1] == '/';
    return false;
}

bool IsStoredCharDoubleWidth(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return true;
    const uint8_t first = bytes[0];
    if (first == kStoredEscapeLead) return bytes.size() > 1 && bytes[1] >= 0x40;
    // The gap from 0xA0 to 0xDF holds the single-byte half-width katakana.
    return (first >= 0x80 && first <= 0x9F) || first >= 0xE0;
}

std::optional<std::array<uint8_t, 2>> FullWidthOfStoredByte(uint8_t byte) {
    const char single = static_cast<char>(byte);
    const auto unit = plat::Cp932ToUtf16(std::string_view(&single, 1));
    if (!unit || unit->size() != 1) return std::nullopt;
    // 'A' (0x41) maps to U+FF21 and then to 0x82 0x60. A character with no full-width form stays a
    // single byte and fails the size check below.
    const auto wide = plat::Utf16ToCp932(plat::MapChars(*unit, plat::char_map::kFullWidth));
    if (!wide || wide->size() != 2) return std::nullopt;
    return std::array<uint8_t, 2>{static_cast<uint8_t>((*wide)[0]), static_cast<uint8_t>((*wide)[1])};
}

}  // namespace vlk
