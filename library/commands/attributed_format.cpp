/*
 * Converts number formats between a text with underline flags and the plain format string. Each
 * direction is one pass from left to right, and both share the digit-group arithmetic and its
 * limits. They differ on a fault: FormatOfAttributedText returns what it has written so far with
 * valid still false, while AttributedTextOfFormat returns nothing.
 */
#include "library/commands/attributed_format.h"

namespace klib {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Adds a digit to a group's value, held at one past the limit so that long groups cannot wrap.
int32_t WithDigit(int32_t value, char16_t digit) {
    // For "123" the value runs 1, 12, then 123, which is held at 15. A further 0 gives 150 and is
    // held at 15 again, so the group stays out of range.
    const int32_t next = value * 10 + (digit - u'0');
    return next > kMostGroupDigits ? kMostGroupDigits + 1 : next;
}

bool IsGroupValue(int32_t value) { return value >= 1 && value <= kMostGroupDigits; }

}  // namespace

bool IsNumeralKind(char16_t c) { return kNumeralKinds.find(c) != std::u16string_view::npos; }

FormatReading FormatOfAttributedText(std::u16string_view text, const std::vector<bool>& underlined) {
    const auto marked = [&](size_t i) { return i < underlined.size() && underlined[i]; };
    FormatReading reading;
    std::u16string& out = reading.format;
    bool groupWritten = false;
    bool kindAwaited = false;  // a group was written and only its kind may follow
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (!marked(i)) {
            if (kindAwaited) return reading;
            if (c == u'%' || c == u'\\') out += u'\\';
            out += c;
            continue;
        }
        if (IsNumeralKind(c)) {
            // After a group the percent sign is already there from "%{", so the kind follows bare,
            // as in "%{3}1".
            if (!kindAwaited) out += u'%';
            out += c;
            groupWritten = kindAwaited = false;
            continue;
        }
        // Only an opening brace starts a group: "%}" would not read back as the same text.
        if (c != u'{' || groupWritten) return reading;
        out += u"%{";
        int32_t value = 0;
        size_t end = i + 1;
        for (; end < text.size() && marked(end) && IsDigit(text[end]); ++end) {
            value = WithDigit(value, text[end]);
            out += text[end];
        }
        if (end >= text.size() || !marked(end) || text[end] != u'}') return reading;
        // "{}" and "{0}" fail with value 0 and "{15}" with 15. A group at the very end fails too,
        // since no kind can follow it.
        if (!IsGroupValue(value) || end + 1 == text.size()) return reading;
        out += u'}';
        // Rests on the closing brace; the loop's increment then moves to the character after it.
        i = end;
        groupWritten = kindAwaited = true;
    }
    reading.valid = !kindAwaited;
    return reading;
}

std::optional<AttributedText> AttributedTextOfFormat(std::u16string_view format, bool allowGroup) {
    if (format.empty()) return std::nullopt;
    AttributedText result;
    const auto put = [&](char16_t c, bool marked) {
        result.text += c;
        result.underlined.push_back(marked);
    };
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c != u'%' && c != u'\\') {
            put(c, false);
            continue;
        }
        if (i + 1 == format.size()) return std::nullopt;
        const char16_t next = format[++i];
        if (c == u'\\' || next != u'{' || !allowGroup) {
            // "%x" gives an underlined x and "\%" a plain percent sign. The character after the
            // percent sign is not tested against the numeral kinds here.
            put(next, c == u'%');
            continue;
        }
        // Both "%{3}1" and "%{3}%1" become the text "{3}1" with all four characters underlined.
        put(u'{', true);
        int32_t value = 0;
        for (++i; i < format.size() && IsDigit(format[i]); ++i) {
            value = WithDigit(value, format[i]);
            put(format[i], true);
        }
        if (i >= format.size() || format[i] != u'}' || !IsGroupValue(value)) return std::nullopt;
        put(u'}', true);
        // The kind follows, written directly or after its own percent sign.
        if (i + 1 < format.size() && format[i + 1] == u'%') ++i;
        if (i + 1 >= format.size() || !IsNumeralKind(format[i + 1])) return std::nullopt;
        put(format[++i], true);
    }
    return result;
}

}  // namespace klib
