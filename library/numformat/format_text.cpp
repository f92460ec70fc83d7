/*
 * Holds the low-level scanning and writing steps for format text. The scanners return the position
 * of a closing mark, or the size of the text when there is none, so a caller's loop that jumps
 * there simply ends. The writers build literals, numbers and repeated runs, and repetition passes
 * through one bound check before anything is built.
 */
#include "library/numformat/format_text.h"

#include "common/runtime/macro_error.h"
#include "platform/text/char_map.h"

namespace klib {

size_t ClosingQuotePosition(std::u16string_view text, size_t start) {
    size_t i = start + 1;
    while (i < text.size()) {
        if (text[i] == u'"') {
            // Both marks of a pair are passed at once, or the second would be taken for the end.
            // In "a""b" with its outer marks, the scan from 0 passes 2 and 3 and returns 5.
            if (i + 1 < text.size() && text[i + 1] == u'"') {
                i += 2;
                continue;
            }
            return i;
        }
        ++i;
    }
    return text.size();
}

std::u16string QuotedLiteral(std::u16string_view text, size_t start, size_t close) {
    std::u16string literal;
    // `close` may be the size of the text when the quotation is open; the literal is then the rest
    // of the text.
    for (size_t i = start + 1; i < close && i < text.size(); ++i) {
        literal += text[i];
        if (text[i] == u'"') ++i;  // a doubled mark stands for one
    }
    return literal;
}

size_t ClosingBracketPosition(std::u16string_view text, size_t start) {
    // The search knows nothing of quotation marks, so a "]" inside quoted text also closes the
    // directive.
    const size_t close = text.find(u']', start + 1);
    return close == std::u16string_view::npos ? text.size() : close;
}

std::u16string QuoteFormatLiteral(std::u16string_view text) {
    if (text.empty()) return {};
    if (text.size() == 1) return std::u16string(u"!") + text[0];
    return std::u16string(u"\"") + std::u16string(text) + u"\"";
}

std::u16string QuotedText(std::u16string_view text) { return u"\"" + std::u16string(text) + u"\""; }

std::u16string DecimalText(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

namespace {
std::u16string Folded(std::u16string_view text) { return plat::MapChars(text, plat::char_map::kLower); }
}  // namespace

bool SameFormatName(std::u16string_view text, std::u16string_view name) { return Folded(text) == Folded(name); }

int32_t ColorFromName(std::u16string_view text) {
    struct Named {
        std::u16string_view english;  // folded as SameFormatName folds
        std::u16string_view japanese;
        int32_t value;
    };
    static constexpr Named kNames[] = {
        {u"black", u"黒", 0},          {u"blue", u"青", 0xFF0000},    {u"green", u"緑", 0x00FF00},
        {u"cyan", u"水", 0xFFFF00},    {u"red", u"赤", 0x0000FF},     {u"magenta", u"紫", 0xFF00FF},
        {u"yellow", u"黄", 0x00FFFF},  {u"white", u"白", 0xFFFFFF},
    };
    const std::u16string folded = Folded(text);
    for (const Named& named : kNames) {
        if (folded == named.english || folded == named.japanese) return named.value;
    }
    // Unsigned arithmetic makes long numbers wrap with a defined result.
    uint32_t components[3] = {0, 0, 0};
    int current = -1;
    // Walks the text as given, not folded, so capital letters select a component. What comes
    // before the first letter is ignored. "R255G128B0" gives 255 + 128 * 256 = 33023, which is
    // 0x0080FF.
    for (const char16_t c : text) {
        if (c == u'R') {
            current = 0;
        } else if (c == u'G') {
            current = 1;
        } else if (c == u'B') {
            current = 2;
        } else if (current >= 0) {
            components[current] = components[current] * 10u + static_cast<uint32_t>(c - u'0');
        }
    }
    return static_cast<int32_t>(components[0] + components[1] * 256u + components[2] * 65536u);
}

int32_t DecimalAt(std::u16string_view text, size_t& from) {
    int32_t value = 0;
    int digits = 0;
    while (from < text.size() && text[from] >= u'0' && text[from] <= u'9') {
        // Nine digits give at most 999999999, which fits in 32 bits. "12345678901" reads as
        // 123456789, yet `from` moves past all eleven digits.
        if (digits++ < 9) value = value * 10 + (text[from] - u'0');
        ++from;
    }
    return value;
}

// Zero and negative counts pass unchanged; the loops that use them then add nothing.
int32_t CheckedFormatCount(int32_t count) {
    if (count > kMostFormatRepeats) kelto::RaiseMacroError(kelto::MacroErrorCode::kOverflow);
    return count;
}

std::u16string RepeatText(std::u16string_view text, int32_t count) {
    CheckedFormatCount(count);
    std::u16string repeated;
    for (int32_t i = 0; i < count; ++i) repeated += text;
    return repeated;
}

bool IsGroupUnit(char16_t c) { return c == u'万' || c == u'億' || c == u'兆' || c == u'京' || c == u'垓'; }

bool ContainsGroupUnit(std::u16string_view text) {
    for (const char16_t c : text) {
        if (IsGroupUnit(c)) return true;
    }
    return false;
}

}  // namespace klib
