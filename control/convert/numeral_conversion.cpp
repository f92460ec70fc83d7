/*
 * Rewrites digits between kanji, ASCII and full-width forms, then changes the width of chosen
 * character groups. ConvertNumerals takes the source in chunks; each goes through MapDigits first
 * and then through at most one of the width steps, so a digit made from a kanji numeral can still
 * change its width. The width steps sort each unit into a group with HalfWidthGroup or
 * FullWidthGroup and leave units of groups not chosen as they are.
 */
#include "control/convert/numeral_conversion.h"

#include <algorithm>
#include <new>

#include "platform/text/char_classes.h"
#include "platform/text/char_map.h"

namespace vlk {

namespace {

using namespace numeral_flags;

// The index is the digit's value, and MapDigits relies on that in both directions.
constexpr char16_t kKanjiNumerals[10] = {u'〇', u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九'};
constexpr char16_t kHalfVoicedMark = 0xFF9E;
constexpr char16_t kHalfSemiVoicedMark = 0xFF9F;

bool IsHalfSoundMark(char16_t unit) { return unit == kHalfVoicedMark || unit == kHalfSemiVoicedMark; }

// Half-width katakana with the prolonged sound mark and the two sound marks.
bool IsHalfKana(char16_t unit) { return plat::UnitWithin(unit, 0xFF66, 0xFF9F); }

// The groups of a half-width unit and of a full-width one; 0 for a unit of none.
uint32_t HalfWidthGroup(char16_t unit) {
    if ((plat::CharClassOf(unit) & (plat::char_class::kHalfDigit | plat::char_class::kHalfLatin)) != 0) {
        return kGroupAlphanumeric;
    }
    if (IsHalfKana(unit)) return kGroupKana;
    if (unit == u' ' || plat::UnitWithin(unit, 0xFF61, 0xFF65)) return kGroupSpaces;
    if (plat::UnitWithin(unit, 0x21, 0x2F) || plat::UnitWithin(unit, 0x3A, 0x40) || plat::UnitWithin(unit, 0x5B, 0x60) || plat::UnitWithin(unit, 0x7B, 0x7E)) {
        return kGroupSymbols;
    }
    return 0;
}

uint32_t FullWidthGroup(char16_t unit) {
    const uint32_t cls = plat::CharClassOf(unit);
    if ((cls & (plat::char_class::kFullDigit | plat::char_class::kFullLatin)) != 0) return kGroupAlphanumeric;
    if ((cls & plat::char_class::kKatakana) != 0 || unit == 0x309B || unit == 0x309C) return kGroupKana;
    // Apart from the space, these are the full-width forms of 0xFF61 to 0xFF65, so both directions
    // put such a mark into the same group.
    if (unit == 0x3000 || unit == 0x3001 || unit == 0x3002 || unit == 0x300C || unit == 0x300D || unit == 0x30FB) {
        return kGroupSpaces;
    }
    if (plat::UnitWithin(unit, 0xFF01, 0xFF0F) || plat::UnitWithin(unit, 0xFF1A, 0xFF20) || plat::UnitWithin(unit, 0xFF3B, 0xFF40) ||
        plat::UnitWithin(unit, 0xFF5B, 0xFF5E)) {
        return kGroupSymbols;
    }
    return 0;
}

// Two targets for one source, or kanji numerals as source and target at once, leave no single
// result. kAsciiToKanji together with kFullDigitsToKanji is allowed, as their sources differ.
bool Contradictory(uint32_t flags) {
    const bool fromKanji = (flags & (kKanjiToAscii | kKanjiToFullDigits)) != 0;
    return (flags & (kKanjiToAscii | kKanjiToFullDigits)) == (kKanjiToAscii | kKanjiToFullDigits) ||
           (flags & (kToHalfWidth | kToFullWidth)) == (kToHalfWidth | kToFullWidth) ||
           ((flags & (kAsciiToKanji | kFullDigitsToKanji)) != 0 && fromKanji);
}

// One unit gives one unit, so the chunk keeps its length and positions: with kAsciiToKanji "2024"
// becomes "二〇二四".
void MapDigits(std::u16string& chunk, uint32_t flags) {
    for (char16_t& unit : chunk) {
        if ((flags & kAsciiToKanji) != 0 && plat::UnitWithin(unit, u'0', u'9')) {
            unit = kKanjiNumerals[unit - u'0'];
        } else if ((flags & kFullDigitsToKanji) != 0 && plat::UnitWithin(unit, 0xFF10, 0xFF19)) {
            unit = kKanjiNumerals[unit - 0xFF10];
        } else if ((flags & (kKanjiToAscii | kKanjiToFullDigits)) != 0) {
            const auto* at = std::find(std::begin(kKanjiNumerals), std::end(kKanjiNumerals), unit);
            if (at == std::end(kKanjiNumerals)) continue;
            const auto index = static_cast<char16_t>(at - std::begin(kKanjiNumerals));
            unit = static_cast<char16_t>(((flags & kKanjiToAscii) != 0 ? u'0' : char16_t{0xFF10}) + index);
        }
    }
}

void AppendFullWidth(std::u16string_view chunk, uint32_t groups, std::u16string& out) {
    for (size_t i = 0; i < chunk.size(); ++i) {
        const char16_t unit = chunk[i];
        // A sound mark after a half-width kana joins the full-width kana already written.
        if ((groups & kGroupKana) != 0 && IsHalfSoundMark(unit) && i > 0 && IsHalfKana(chunk[i - 1]) && !out.empty()) {
            char16_t joined[plat::kMaxWidthUnits] = {};
            // A result of 1 means that the two units fused: ｶ and ﾞ give ガ, which replaces the カ
            // already written for ｶ. Otherwise the mark is converted by itself below.
            if (plat::ConvertWidth(chunk.substr(i - 1, 2), plat::width_target::kFullWidth, joined) == 1) {
                out.back() = joined[0];
                continue;
            }
        }
        const char16_t full = (HalfWidthGroup(unit) & groups) != 0 ? ConvertCharWidth(unit, char_width_mode::kFullWidth) : 0;
        // A unit without a one-unit form in the other width is kept, so no text is lost.
        out += full != 0 ? full : unit;
    }
}

void AppendHalfWidth(std::u16string_view chunk, uint32_t groups, std::u16string& out) {
    for (const char16_t unit : chunk) {
        const uint32_t group = FullWidthGroup(unit);
        if ((group & groups) == 0) {
            out += unit;
            continue;
        }
        char16_t half[2] = {};
        // A result of 2 is a kana with a sound mark: with kGroupKana alone カ is narrowed while ガ
        // stays full-width.
        if (group == kGroupKana && plat::HalfWidthOf(unit, half) == 2) {
            // A voiced kana splits into kana and mark only when that group is chosen.
            if ((groups & kGroupVoicedKana) != 0) {
                out.append(half, 2);
            } else {
                out += unit;
            }
            continue;
        }
        const char16_t converted = ConvertCharWidth(
            unit, group == kGroupKana ? char_width_mode::kHalfWidthKana : char_width_mode::kHalfWidth);
        out += converted != 0 ? converted : unit;
    }
}

}  // namespace

// The answer 0 means no conversion: an unknown mode, or a form that is not exactly one unit long.
// Both half-width modes lead to the same target.
char16_t ConvertCharWidth(char16_t unit, uint32_t mode) {
    uint32_t target = 0;
    if (mode == char_width_mode::kFullWidth) {
        target = plat::width_target::kFullWidth;
    } else if (mode == char_width_mode::kHalfWidth || mode == char_width_mode::kHalfWidthKana) {
        target = plat::width_target::kHalfWidth;
    } else {
        return 0;
    }
    char16_t form[plat::kMaxWidthUnits] = {};
    return plat::ConvertWidth(std::u16string_view(&unit, 1), target, form) == 1 ? form[0] : char16_t{0};
}

int32_t ConvertNumerals(std::u16string_view source, std::u16string& result, uint32_t flags) {
    if (Contradictory(flags)) {
        result.clear();
        return kNumeralsContradictory;
    }
    try {
        const std::u16string work(source);  // the source may be the result's own text
        result.clear();
        // The upper 16 bits choose the groups; with none of them set, a width flag leaves each
        // unit as it is.
        const uint32_t groups = flags & 0xFFFF0000u;
        std::u16string chunk;
        for (size_t at = 0; at < work.size();) {
            size_t count = std::min(kNumeralChunkUnits, work.size() - at);
            // A sound mark just past the boundary is taken along, because AppendFullWidth joins it
            // only to a kana in the same chunk. A chunk can thus be one unit longer than
            // kNumeralChunkUnits.
            if (work.size() - at > kNumeralChunkUnits && IsHalfSoundMark(work[at + kNumeralChunkUnits])) ++count;
            chunk.assign(work, at, count);
            at += count;
            MapDigits(chunk, flags);
            if ((flags & kToFullWidth) != 0) {
                AppendFullWidth(chunk, groups, result);
            } else if ((flags & kToHalfWidth) != 0) {
                AppendHalfWidth(chunk, groups, result);
            } else {
                result += chunk;
            }
        }
    } catch (const std::bad_alloc&) {
        // Drops what earlier chunks added, so that a failure leaves no partial text.
        result.clear();
        return kNumeralsNoMemory;
    }
    return kNumeralsDone;
}

}  // namespace vlk
