// Numbering format text, display text, parent chains and the built-in levels.
#include "control/links/numbering_format.h"

#include <string>

#include "control/links/link_resources.h"
#include "control/links/number_style.h"
#include "platform/base/named_resources.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Turns numbering format text into a level's parallel arrays of units and kinds and back, and
// follows the parent links between levels. Parsing replaces each "%" form with placeholder units:
// a style code, or the braces and digits of a level reference. Printing and display rely on the
// kind to tell these from literals of the same value. Levels are indexed from 0, while references
// in the text count from 1. The cycle tests rest on the ancestor bits, and the built-in levels
// must pass one before they are handed out.
constexpr char16_t kFormatPercent = u'%';
constexpr char16_t kFormatBackslash = u'\\';
constexpr char16_t kLevelOpenBrace = u'{';
constexpr char16_t kLevelCloseBrace = u'}';

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

// A placeholder may hold the value 0, so only a literal zero ends the text; kUnits bounds the scan
// when all 51 units are in use.
size_t NumberingLevel::Length() const {
    size_t n = 0;
    while (n < kUnits && (characters[n] != 0 || kinds[n] == kPlaceholder)) ++n;
    return n;
}

int32_t ParseNumberingFormat(std::u16string_view text, int16_t levelCount, NumberingLevel& level) {
    level.characters.fill(0);
    level.kinds.fill(NumberingLevel::kLiteral);
    level.fontsPresent = 0;
    level.fonts = NumberingLevel::NoFonts();
    size_t out = 0;
    const auto put = [&](char16_t unit, uint16_t kind) {
        if (out == NumberingLevel::kUnits) return false;
        level.characters[out] = unit;
        level.kinds[out++] = kind;
        return true;
    };
    // Cuts the level after the units accepted so far. out is at most 51 and the arrays hold 52, so
    // the terminator fits even in a full level.
    const auto stop = [&] {
        level.characters[out] = 0;
        level.kinds[out] = NumberingLevel::kLiteral;
        return 0;
    };
    size_t i = 0;
    while (i < text.size() && text[i] != 0) {
        const char16_t unit = text[i];
        // A "%" that ends the text has no format character and falls through to the last branch as
        // a literal; PrintNumberingFormat then writes it as "\%".
        const bool hasNext = i + 1 < text.size() && text[i + 1] != 0;
        if (unit == kFormatPercent && hasNext && text[i + 1] == kLevelOpenBrace) {
            size_t j = i + 2;
            int32_t value = 0;
            size_t digits = 0;
            // At most two digits are read, so "%{123}" stops at the "3", where the closing brace
            // must stand.
            while (j < text.size() && IsDigit(text[j]) && digits < 2) {
                value = value * 10 + (text[j] - u'0');
                ++j;
                ++digits;
            }
            if (digits == 0 || j >= text.size() || text[j] != kLevelCloseBrace || value < 1 || value > levelCount) return stop();
            // Room for the whole reference is checked first so that no half of it is stored:
            // "%{12}" needs 4 units, because the "%" is dropped.
            if (out + digits + 2 > NumberingLevel::kUnits) return stop();
            for (size_t k = i + 1; k <= j; ++k) static_cast<void>(put(text[k], NumberingLevel::kPlaceholder));
            i = j + 1;
        } else if (unit == kFormatPercent && hasNext) {
            if (!put(static_cast<char16_t>(NumberStyleOfFormatChar(text[i + 1]).value_or(NumberingLevel::kNoStyle)),
                     NumberingLevel::kPlaceholder)) {
                return stop();
            }
            i += 2;
        } else if (unit == kFormatBackslash) {
            if (!hasNext || (text[i + 1] != kFormatPercent && text[i + 1] != kFormatBackslash)) return stop();
            if (!put(text[i + 1], NumberingLevel::kLiteral)) return stop();
            i += 2;
        } else {
            if (!put(unit, NumberingLevel::kLiteral)) return stop();
            ++i;
        }
    }
    return 1;
}

// Reverses ParseNumberingFormat by putting back the "%" and the backslashes it removed. On a
// return of 0, text keeps what was written before the bad reference.
int32_t PrintNumberingFormat(const NumberingLevel& level, int16_t levelCount, std::u16string& text) {
    text.clear();
    const size_t length = level.Length();
    for (size_t i = 0; i < length; ++i) {
        const char16_t unit = level.characters[i];
        if (level.IsPlaceholder(i) && unit == kLevelOpenBrace) {
            size_t j = i + 1;
            int32_t value = 0;
            while (j < length && level.IsPlaceholder(j) && IsDigit(level.characters[j]) && j - i <= 2) {
                value = value * 10 + (level.characters[j] - u'0');
                ++j;
            }
            if (j == i + 1 || j >= length || level.characters[j] != kLevelCloseBrace || value < 1 || value > levelCount) return 0;
            text.push_back(kFormatPercent);
            text.append(level.characters.data() + i, j - i + 1);
            i = j;
        } else if (level.IsPlaceholder(i)) {
            text.push_back(kFormatPercent);
            text.push_back(FormatCharOfNumberStyle(unit).value_or(static_cast<char16_t>(NumberingLevel::kNoStyle)));
        } else {
            // Without the backslash a literal "%" could parse back as the start of a placeholder.
            if (unit == kFormatPercent || unit == kFormatBackslash) text.push_back(kFormatBackslash);
            text.push_back(unit);
        }
    }
    return 1;
}

std::u16string DisplayNumberingFormat(const NumberingLevel& level) {
    std::u16string text;
    const size_t length = level.Length();
    for (size_t i = 0; i < length; ++i) {
        const char16_t unit = level.characters[i];
        if (level.IsPlaceholder(i) && unit == kLevelOpenBrace) {
            // the reference runs to its closing brace
            while (i + 1 < length && level.characters[i] != kLevelCloseBrace) ++i;
        } else if (level.IsPlaceholder(i)) {
            text.push_back(FormatCharOfNumberStyle(unit).value_or(u' '));
        } else {
            text.push_back(unit);
        }
    }
    return text;
}

// Collects the ancestors as bits: with parents 2 -> 1 -> 0, level 2 gives 0b011. The level's own
// bit appears only when the chain leads back to it, which is what HasParentCycle looks for.
uint16_t AncestorLevels(const NumberingLevels& levels, int16_t level) {
    uint16_t ancestors = 0;
    if (level < 0 || level >= kNumberingLevels) return 0;
    int16_t at = levels[static_cast<size_t>(level)].parent;
    // at most one step per level: a cycle cannot run on
    for (int16_t steps = 0; at >= 0 && at < kNumberingLevels && steps < kNumberingLevels; ++steps) {
        if ((ancestors & (1u << at)) != 0) break;
        ancestors = static_cast<uint16_t>(ancestors | (1u << at));
        at = levels[static_cast<size_t>(at)].parent;
    }
    return ancestors;
}

bool HasParentCycle(const NumberingLevels& levels) {
    // Each level is tried because a cycle further up does not show in the starting level's bit: if
    // 5 leads to 3, and 3 and 4 point at each other, bit 5 stays clear.
    for (int16_t level = 0; level < kNumberingLevels; ++level) {
        if ((AncestorLevels(levels, level) & (1u << level)) != 0) return true;
    }
    return false;
}

bool WouldCloseCycle(const NumberingLevels& levels, int16_t level, int16_t parent) {
    if (parent < 0) return false;
    if (parent == level) return true;
    // If level 1 already has parent 0, asking for 1 as the parent of 0 finds bit 0 among the
    // ancestors of 1 and gives true.
    return (AncestorLevels(levels, parent) & (1u << level)) != 0;
}

std::optional<NumberingLevels> BuiltInNumberingLevels() {
    const auto bytes = plat::FindNamedResource(link_resource::kNumberingForm);
    const auto name = ResourceStyleName(link_resource::kDefaultStyleName);
    if (!bytes || !name) return std::nullopt;
    plat::LittleEndianReader reader(*bytes);
    const uint8_t count = plat::LowByte(reader.U16());
    if (!reader.Ok() || count > kNumberingLevels) return std::nullopt;
    NumberingLevels levels{};
    for (uint8_t index = 0; index < count; ++index) {
        std::string format;
        for (uint8_t byte = reader.U8(); reader.Ok() && byte != 0; byte = reader.U8()) format.push_back(static_cast<char>(byte));
        static_cast<void>(reader.U8());  // the pad byte
        auto units = plat::Cp932ToUtf16(format, plat::Cp932Invalid::kFail);
        // A failed read ends the loop above just as a zero byte does, so the reader is tested
        // before the units are used. A limit of 51 units leaves the array's last zero as
        // terminator.
        if (!reader.Ok() || !units || units->size() > NumberingLevel::kUnits) return std::nullopt;
        NumberingLevel& level = levels[index];
        std::copy(units->begin(), units->end(), level.characters.begin());
        for (uint16_t position = reader.U16(); reader.Ok() && position != 0; position = reader.U16()) {
            if (position > units->size()) return std::nullopt;
            // Positions count from 1, since 0 ends the list: position 3 marks characters[2].
            level.kinds[position - 1] = NumberingLevel::kPlaceholder;
        }
        // The low byte is taken as signed, so 0xFF becomes -1, no parent.
        level.parent = static_cast<int8_t>(plat::LowByte(reader.U16()));
        static_cast<void>(reader.U16());
        if (!reader.Ok() || level.parent >= kNumberingLevels) return std::nullopt;
        level.styleName = *name;
        // Placeholder characters become style codes; a brace and the two units after it stay.
        for (size_t i = 0; i < units->size(); ++i) {
            if (!level.IsPlaceholder(i)) continue;
            if (level.characters[i] == kLevelOpenBrace) {
                i += 2;
                continue;
            }
            if (const auto style = NumberStyleOfFormatChar(level.characters[i])) level.characters[i] = static_cast<char16_t>(*style);
        }
    }
    if (HasParentCycle(levels)) return std::nullopt;
    return levels;
}

}  // namespace vlk
