/*
 * Converts a page-reference format between its escaped text form, its arrays of units and kinds,
 * and the text shown in a field. Parsing and the built-in sample both fill the two arrays, then
 * zero the tail, so Length can find the end by scanning. At a placeholder the format unit holds a
 * number-style code instead of a character, so readers check the kind before they use the unit.
 * Result text is built position by position, with a parallel string that carries one style per
 * unit of output.
 */
#include "control/links/page_ref_format.h"

#include <algorithm>
#include <string>

#include "control/links/number_style.h"
#include "control/links/number_to_text.h"
#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

constexpr char16_t kPercent = u'%';
constexpr char16_t kBackslash = u'\\';
constexpr char16_t kFullWidthOne = u'１';
constexpr char16_t kKanjiOne = u'一';
constexpr char16_t kEquals = u'=';
// The largest page number written.
constexpr int16_t kPageLimit = 32767;
// The positions that hold characters; the last one always holds the terminator.
constexpr size_t kMaxPositions = PageRefFormat::kUnits - 1;

// Characters other than the full-width and kanji samples select Arabic digits, so "%x" parses the
// same as "%1" and the x is consumed.
uint16_t StyleOfPlaceholderChar(char16_t c) {
    if (c == kFullWidthOne) return number_style::kFullWidth;
    if (c == kKanjiOne) return number_style::kKanji;
    return number_style::kArabic;
}

// The sample character of a placeholder's style in the text form and the "=" row.
char16_t SampleOfStyle(uint16_t style) {
    switch (style) {
        case number_style::kArabic: return u'1';
        case number_style::kFullWidth: return kFullWidthOne;
        case number_style::kKanji: return kKanjiOne;
        default: return static_cast<char16_t>(style);
    }
}

// The style of the character at the sample's number position.
uint16_t StyleOfSampleChar(char16_t c) {
    switch (c) {
        case u'1': return number_style::kArabic;
        case u'A': return number_style::kUpperLetter;
        case u'I': return number_style::kUpperRoman;
        case u'a': return number_style::kLowerLetter;
        case u'i': return number_style::kLowerRoman;
        case u'Ⅰ': return number_style::kRomanCharacters;
        case u'①': return number_style::kCircled;
        case u'一': return number_style::kKanji;
        case u'ｱ': return number_style::kKanaSyllabary;
        // The full-width one lands here, as does a sample character that matches no case.
        default: return number_style::kFullWidth;
    }
}

// Zeroes everything from `at` to the end, not just one terminator. The defaulted operator==
// compares whole arrays, so leftovers of a longer earlier format would make equal formats differ.
void Terminate(PageRefFormat& out, size_t at) {
    for (size_t i = at; i < PageRefFormat::kUnits; ++i) {
        out.format[i] = 0;
        out.kinds[i] = PageRefFormat::kLiteral;
    }
}

}  // namespace

size_t PageRefFormat::Length() const {
    // The scan stops at 49, the index kept for the terminator. The kind is tested too, because a
    // style code of 0 at a placeholder must not end the format.
    size_t n = 0;
    while (n < kMaxPositions && (format[n] != 0 || kinds[n] == kPlaceholder)) ++n;
    return n;
}

void PageRefFormat::ClearStyles() {
    hasStyles = 0;
    styles.fill(kNoStyle);
}

int32_t ParsePageRefFormat(std::u16string_view text, PageRefFormat& out) {
    out.ClearStyles();
    size_t n = 0;
    int32_t result = 1;
    // `i` counts input units and `n` stored positions; an escape or a placeholder uses two units
    // for one position. "P.%1参照" has six units and fills five positions.
    for (size_t i = 0; i < text.size() && n < kMaxPositions; ++i) {
        const char16_t c = text[i];
        if (c == kBackslash) {
            // A backslash at the very end fails as well, since nothing follows it to be made
            // literal. With "ab\c" the result is 0 and the format holds "ab".
            if (i + 1 >= text.size() || (text[i + 1] != kPercent && text[i + 1] != kBackslash)) {
                result = 0;
                break;
            }
            out.format[n] = text[++i];
            out.kinds[n++] = PageRefFormat::kLiteral;
        } else if (c == kPercent) {
            if (i + 1 >= text.size()) break;  // a lone trailing percent sign names no number
            out.format[n] = static_cast<char16_t>(StyleOfPlaceholderChar(text[++i]));
            out.kinds[n++] = PageRefFormat::kPlaceholder;
        } else {
            out.format[n] = c;
            out.kinds[n++] = PageRefFormat::kLiteral;
        }
    }
    Terminate(out, n);
    return result;
}

std::u16string PageRefFormatText(const PageRefFormat& format) {
    std::u16string text;
    const size_t n = format.Length();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = format.format[i];
        if (format.IsPlaceholder(i)) {
            text += kPercent;
            text += SampleOfStyle(c);
        } else {
            // Literal percent signs and backslashes are escaped again, so ParsePageRefFormat reads
            // them back as literals.
            if (c == kPercent || c == kBackslash) text += kBackslash;
            text += c;
        }
    }
    return text;
}

bool PageRefFormatFromSample(std::span<const uint8_t> sample, uint8_t numberAt, PageRefFormat& out) {
    // The sample ends at its first zero byte, or at the end of the span when there is none.
    const auto end = std::find(sample.begin(), sample.end(), uint8_t{0});
    const std::string bytes(sample.begin(), end);
    const std::optional<std::u16string> text = plat::Cp932ToUtf16(bytes);
    // Bytes that don't convert leave `out` untouched.
    if (!text) return false;
    const size_t n = std::min(text->size(), kMaxPositions);
    for (size_t i = 0; i < n; ++i) {
        out.format[i] = (*text)[i];
        out.kinds[i] = PageRefFormat::kLiteral;
    }
    Terminate(out, n);
    // The position counts UTF-16 units after conversion, not code page bytes. In "P.1" a value of
    // 3 picks index 2, the "1". A value past the end leaves a format without a number, which still
    // counts as success.
    if (numberAt >= 1 && numberAt <= n) {
        const size_t at = numberAt - 1U;
        // The style must be read from the character before the code overwrites it.
        out.format[at] = static_cast<char16_t>(StyleOfSampleChar(out.format[at]));
        out.kinds[at] = PageRefFormat::kPlaceholder;
    }
    out.ClearStyles();
    return true;
}

std::u16string PageRefResultText(const PageRefFormat& format, bool paired, int32_t page, std::u16string* styleOfPosition) {
    std::u16string text;
    std::u16string styles;
    const size_t n = format.Length();
    if (paired) {
        // Clamping first keeps the narrowing to 16 bits from wrapping: 40000 becomes 32767, and
        // anything below -1 becomes -1.
        const auto value = static_cast<int16_t>(std::clamp(page, -1, static_cast<int32_t>(kPageLimit)));
        for (size_t i = 0; i < n; ++i) {
            if (format.IsPlaceholder(i)) {
                const std::u16string number = FormatNumber(value, format.format[i], kPageLimit);
                text += number;
                // One entry for each unit of the number keeps `styles` as long as `text`; a page
                // written "12" adds two.
                styles.append(number.size(), static_cast<char16_t>(PageRefFormat::kNoStyle));
            } else {
                text += format.format[i];
                styles += static_cast<char16_t>(format.hasStyles != 0 ? format.styles[i] : PageRefFormat::kNoStyle);
            }
        }
    } else {
        // The sample text of the format, as wide in code page 932 as the result would be.
        std::u16string sample;
        for (size_t i = 0; i < n; ++i) sample += format.IsPlaceholder(i) ? SampleOfStyle(format.format[i]) : format.format[i];
        size_t bytes = 0;
        for (const char16_t c : sample) {
            const std::optional<std::string> encoded = plat::Utf16ToCp932(std::u16string_view(&c, 1));
            // A character that has no code page form counts as two bytes, and one that encodes to
            // nothing still counts as one. For "P.%1参照" the sum is 1+1+1+2+2, so seven "=" are
            // shown.
            bytes += encoded ? std::max<size_t>(encoded->size(), 1) : 2;
        }
        text.assign(std::min(bytes, kMaxPositions), kEquals);
        styles.assign(text.size(), static_cast<char16_t>(PageRefFormat::kNoStyle));
    }
    if (styleOfPosition != nullptr) *styleOfPosition = std::move(styles);
    return text;
}

}  // namespace vlk
