/*
 * Builds the text of a CMap that gives each glyph code its Unicode text. Each map entry is decoded
 * from UTF-8, checked, and written as UTF-16 hex into a pending block. A block is flushed when
 * full and once more at the end.
 */
#include "platform/gfx/pdf/to_unicode.h"

#include <string_view>
#include <vector>

namespace plat::gfx::pdf {

namespace {

// The code points of sound UTF-8 (no surrogates, nothing above U+10FFFF); empty otherwise.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> codes;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        // The lead byte's high bits give the length; a stray continuation byte gives 0 and rejects
        // the whole string.
        const size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > s.size()) return {};
        // Keeps the lead byte's payload: the mask is 0x1F for two bytes, 0x0F for three and 0x07
        // for four.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto t = static_cast<uint8_t>(s[i + k]);
            if ((t >> 6) != 2) return {};
            c = c << 6 | (t & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // The least value for each length refuses overlong forms: C0 80 decodes to 0, below 0x80.
        if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
        codes.push_back(c);
        i += length;
    }
    return codes;
}

void AppendHex16(std::string& out, uint32_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(v >> shift) & 0xF];
}

}  // namespace

std::string ToUnicodeMap(const std::map<uint32_t, std::string>& textByGlyph) {
    std::string out =
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    std::string block;
    int inBlock = 0;
    // The entry count stands before the entries, so they wait in `block` until it is known.
    const auto endBlock = [&] {
        if (inBlock == 0) return;
        out += std::to_string(inBlock);
        out += " beginbfchar\n";
        out += block;
        out += "endbfchar\n";
        block.clear();
        inBlock = 0;
    };
    for (const auto& [glyph, text] : textByGlyph) {
        const std::vector<char32_t> codes = DecodeUtf8(text);
        // Codes are two bytes wide, so a larger glyph id has no code to map.
        if (codes.empty() || glyph > 0xFFFF) continue;
        block += '<';
        AppendHex16(block, glyph);
        block += "><";
        for (const char32_t c : codes) {
            if (c < 0x10000) {
                AppendHex16(block, c);
            } else {
                // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, which gives
                // D83D and DE00.
                AppendHex16(block, 0xD800 + ((c - 0x10000) >> 10));
                AppendHex16(block, 0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
        block += ">\n";
        if (++inBlock == 100) endBlock();  // a block holds at most 100 entries
    }
    // Writes the last, partly filled block; nothing if it is empty.
    endBlock();
    out += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return out;
}

}  // namespace plat::gfx::pdf
