#pragma once
// The line ends and quote rules that the comma-separated decoder and the field counter share.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vlk::comma_text {

inline constexpr uint8_t kCr = 0x0D;
inline constexpr uint8_t kLf = 0x0A;
inline constexpr uint8_t kFf = 0x0C;
inline constexpr uint8_t kComma = 0x2C;

// The length of the line end at p (CR LF, FF LF, a lone CR or LF), or 0 when none starts there.
inline size_t LineEndAt(std::span<const uint8_t> in, size_t p) {
    const uint8_t b0 = in[p];
    const bool lfFollows = p + 1 < in.size() && in[p + 1] == kLf;
    if ((b0 == kCr || b0 == kFf) && lfFollows) return 2;
    return b0 == kCr || b0 == kLf ? 1 : 0;
}

// The length of a form feed at p: 3 with a CR LF after it, else 1.
inline size_t FormFeedLength(std::span<const uint8_t> in, size_t p) {
    return p + 2 < in.size() && in[p + 1] == kCr && in[p + 2] == kLf ? 3 : 1;
}

// Whether the element at p must wait for the next window to be read whole: a line end (the byte
// after it may be the end of file) or a form feed and CR (a CR LF may follow) that reach the
// window's end. The first step of a window never waits: its window holds all the data there is.
inline bool WaitsForNextWindow(std::span<const uint8_t> in, size_t p, size_t lineEnd) {
    if (p == 0) return false;
    if (lineEnd > 0) return p + lineEnd == in.size();
    return in[p] == kFf && p + 2 == in.size() && in[p + 1] == kCr;
}

// Whether a step may start at p: the first step of a window always, a later one only with at
// least two bytes left, so that a pair is never split between windows.
inline bool StepMayStart(std::span<const uint8_t> in, size_t p) { return p == 0 ? !in.empty() : in.size() - p >= 2; }

// What a printable byte of comma-separated text is under the quote rules.
enum class QuotedByte : uint8_t {
    kText,       // a character of the field
    kSeparator,  // ends the field
    kNothing,    // a quote or an end of file: no value
};

struct QuoteRuleStep {
    QuotedByte what = QuotedByte::kText;
    size_t length = 1;  // bytes taken
};

// The quote rules for the printable byte at p, with the quote state (comma_quote) before it;
// the state after it is written back.
QuoteRuleStep ApplyQuoteRules(std::span<const uint8_t> in, size_t p, uint8_t& quote);

}  // namespace vlk::comma_text
