#pragma once
// The spans that replace-all must not cut: the result texts (parameter key 0) of the fields of a
// text. A span whose field lets its text be replaced (value bit 9 set, bit 24 clear) is
// replaceable as a whole; the texts of numeric, date and time fields (kinds 50-52) and of
// correction marks (65, 66) never are, nor any other field's.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vlk {

class CTextStore;

// Where a field item keeps its kind and its 32-bit value, and a parameter item its key.
inline constexpr int32_t kFieldKindUnit = 4;
inline constexpr int32_t kFieldValueUnit = 6;
inline constexpr int32_t kParamKeyUnit = 4;

// Field kinds whose texts are never replaced.
bool IsAlwaysProtectedFieldKind(uint16_t kind);
// Whether a field of the kind with the value lets its text be replaced: value bit 9 set, bit 24
// clear, and the kind not one of those above.
bool FieldTextIsReplaceable(uint16_t kind, uint32_t value);

// The first and last character of the result text (parameter key 0) of the field item at
// `field`; nullopt when no field starts there or it has no such text.
std::optional<std::pair<int32_t, int32_t>> FieldResultTextSpan(CTextStore& store, int32_t field);

class CProtectedSpanList {
public:
    struct Span {
        int32_t start = 0;    // first character of the text
        int32_t end = 0;      // last character (inclusive)
        int32_t mark = -1;    // 1 replaceable as a whole, -1 never
        int32_t parent = -1;  // the span that holds this one, -1 none
    };

    // Collects the spans of the fields that start in [first, last] of the store, in text order;
    // false when memory ran out (the spans gathered so far stay). Field texts nest or lie apart,
    // so each span records the one around it. Positions stay those of the text as collected: a
    // caller that replaces text asks with positions taken back over its own replacements.
    [[nodiscard]] bool Collect(CTextStore& store, int32_t first, int32_t last);
    // Whether a hit [a, b] may be replaced: not when exactly one end lies in a span, when a span
    // lies strictly inside it, or when both lie in a span that is never replaced. Logarithmic in
    // the spans and linear in their nesting depth.
    bool Accepts(int32_t a, int32_t b) const;
    // The span that holds a position; null when none does (the innermost one when they nest).
    const Span* SpanAt(int32_t position) const;
    const std::vector<Span>& Spans() const { return spans_; }

private:
    // Index of the innermost span that holds the position, -1 none.
    int32_t InnermostAt(int32_t position) const;

    std::vector<Span> spans_;
};

}  // namespace vlk
