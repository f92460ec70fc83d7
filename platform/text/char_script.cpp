/*
 * Turns the flags of a unit into script bits, then checks the class word of each font against
 * them.
 */
#include "platform/text/char_script.h"

#include "platform/text/char_flags.h"
#include "platform/util/word_packing.h"

namespace plat {

namespace {

uint32_t ScriptOf(char16_t unit) {
    if (unit < 0x20 || unit == 0xFFFF) return char_script::kJapanese;
    const uint8_t flags = CharFlags(unit);
    // The Roman bit lets Draws, which never looks at the numeric bit, accept a Roman font for
    // digits.
    if ((flags & char_flag::kDigit) != 0) return char_script::kNumeric | char_script::kRoman;
    if ((flags & (char_flag::kRoman | char_flag::kWesternLetter)) != 0) return char_script::kRoman;
    if ((flags & char_flag::kKana) != 0) return char_script::kKana | char_script::kJapanese;
    return char_script::kJapanese;
}

bool Draws(const FontDescription& font, uint32_t script) {
    constexpr uint32_t kEastAsian = 0x003E0000;
    constexpr uint32_t kLatinOrSymbol = 0x80000001;
    if ((font.classBits & kEastAsian) != 0) return true;
    return (script & char_script::kRoman) != 0 && (font.classBits & kLatinOrSymbol) != 0;
}

}  // namespace

uint32_t ClassifyCharScript(char16_t unit, std::span<const FontDescription* const> fonts) {
    const uint32_t script = ScriptOf(unit);
    uint32_t drawable = 0;
    // Bit i stays tied to position i, so a null font leaves a gap: for a letter with a Roman, a
    // null and a Japanese font, drawable is 5.
    for (size_t i = 0; i < fonts.size() && i < 4; ++i) {
        if (fonts[i] != nullptr && Draws(*fonts[i], script)) drawable |= 1u << i;
    }
    return JoinHalves(drawable, script);
}

}  // namespace plat
