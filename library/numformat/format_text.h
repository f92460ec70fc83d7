#pragma once
// The pieces of the display-format language that the reader and the composer share: quoted
// literals, the comparison the language's names use, colour names and numbers, and a bounded
// view of a section (a position past the end reads as nothing).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace klib {

// A section read unit by unit: positions at or past the end read as 0.
class FormatCursor {
public:
    explicit FormatCursor(std::u16string_view text) : text_(text) {}
    char16_t At(size_t position) const { return position < text_.size() ? text_[position] : u'\0'; }
    size_t Size() const { return text_.size(); }
    std::u16string_view Text() const { return text_; }
    // Whether the text at `position` starts with `prefix`.
    bool StartsAt(size_t position, std::u16string_view prefix) const {
        return position <= text_.size() && text_.substr(position).starts_with(prefix);
    }

private:
    std::u16string_view text_;
};

// For a quotation mark at `start`, the position of its closing mark (two marks in a row stand
// for one and do not close); text.size() when there is none.
size_t ClosingQuotePosition(std::u16string_view text, size_t start);
// The literal between the quotation mark at `start` and `close`, doubled marks made single.
std::u16string QuotedLiteral(std::u16string_view text, size_t start, size_t close);
// For a "[" at `start`, the position of the next "]"; text.size() when there is none.
size_t ClosingBracketPosition(std::u16string_view text, size_t start);

// The text as a literal of a format: empty stays empty, one unit gets "!" in front, a longer
// text goes in quotation marks (marks inside are copied unchanged).
std::u16string QuoteFormatLiteral(std::u16string_view text);

// The text in quotation marks, whatever its length.
std::u16string QuotedText(std::u16string_view text);
// The decimal digits of a number, with "-" in front of a negative one.
std::u16string DecimalText(int64_t value);

// Equality of the language's names, ignoring the case of letters (half and full width).
bool SameFormatName(std::u16string_view text, std::u16string_view name);

// The colour of a "[C;" directive's text: a colour name (English or Japanese) or "R" r "G" g
// "B" b; the value is 0x00BBGGRR. Numbers too large wrap instead of overflowing.
int32_t ColorFromName(std::u16string_view text);

// The decimal number at `from` (which moves past its digits); digits after the ninth are read
// and dropped, so the value never overflows. 0 when there are none.
int32_t DecimalAt(std::u16string_view text, size_t& from);

// `count` copies of `text`, none for a count of 0 or less. A count above kMostFormatRepeats
// (far more places than a format has) raises the runtime's overflow error: a caller's array
// cannot make the composer build an unbounded string.
inline constexpr int32_t kMostFormatRepeats = 1024;
std::u16string RepeatText(std::u16string_view text, int32_t count);
// The count itself, raising that error beyond the bound.
int32_t CheckedFormatCount(int32_t count);

// Whether `text` holds, or `c` is, one of the Japanese digit-group units 万 億 兆 京 垓.
bool ContainsGroupUnit(std::u16string_view text);
bool IsGroupUnit(char16_t c);

}  // namespace klib
