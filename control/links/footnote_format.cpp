// Parsing and printing footnote format text.
#include "control/links/footnote_format.h"

#include "control/links/number_style.h"

namespace vlk {

namespace {

constexpr char16_t kPercent = u'%';
constexpr char16_t kBackslash = u'\\';

}  // namespace

size_t FootnoteFormat::Length() const {
    // A zero unit ends the text only when it is a literal, since a placeholder keeps its number
    // style in the same array.
    size_t n = 0;
    while (n < kUnits && (characters[n] != 0 || kinds[n] == kPlaceholder)) ++n;
    return n;
}

bool FootnoteFormat::HasPlaceholder() const {
    for (size_t i = 0; i < Length(); ++i) {
        if (kinds[i] == kPlaceholder) return true;
    }
    return false;
}

int32_t ParseFootnoteFormat(std::u16string_view text, FootnoteFormat& format) {
    // Cleared first so that a shorter text ends in zeros; after a failure the format is left
    // partly filled.
    format.characters.fill(0);
    format.kinds.fill(FootnoteFormat::kLiteral);
    size_t out = 0;
    size_t i = 0;
    while (i < text.size() && text[i] != 0) {
        if (out == FootnoteFormat::kUnits) return 0;
        const char16_t unit = text[i];
        const bool hasNext = i + 1 < text.size() && text[i + 1] != 0;
        // A percent sign at the very end has nothing to select and is kept as a literal.
        if (unit == kPercent && hasNext) {
            // An unknown format character falls back to Arabic. The pair fills one unit, so "(%1)"
            // takes three.
            format.characters[out] = static_cast<char16_t>(NumberStyleOfFormatChar(text[i + 1]).value_or(number_style::kArabic));
            format.kinds[out++] = FootnoteFormat::kPlaceholder;
            i += 2;
        } else if (unit == kBackslash) {
            // A backslash may only precede a percent sign or another backslash.
            if (!hasNext || (text[i + 1] != kPercent && text[i + 1] != kBackslash)) return 0;
            format.characters[out++] = text[i + 1];
            i += 2;
        } else {
            format.characters[out++] = unit;
            ++i;
        }
    }
    return 1;
}

std::u16string PrintFootnoteFormat(const FootnoteFormat& format) {
    std::u16string text;
    for (size_t i = 0; i < format.Length(); ++i) {
        const char16_t unit = format.characters[i];
        if (format.kinds[i] == FootnoteFormat::kPlaceholder) {
            text.push_back(kPercent);
            text.push_back(FormatCharOfNumberStyle(unit).value_or(unit));
        } else {
            // Escaped so that parsing the printed text yields the literal again.
            if (unit == kPercent || unit == kBackslash) text.push_back(kBackslash);
            text.push_back(unit);
        }
    }
    return text;
}

}  // namespace vlk
