#include "control/mergedata/comma_text_rules.h"

#include "control/mergedata/merge_text_chars.h"
#include "control/mergedata/merge_text_decoders.h"

namespace vlk::comma_text {
namespace {

// Whether a closing quote at p ends its field without a separator: a line end or the end of
// file follows, or nothing follows in the last window of the data.
bool QuoteEndsLine(std::span<const uint8_t> in, size_t p) {
    if (p + 1 >= in.size()) return true;
    const uint8_t next = in[p + 1];
    return next == kCr || next == kLf || next == merge_text::kEndOfFile;
}

}  // namespace

QuoteRuleStep ApplyQuoteRules(std::span<const uint8_t> in, size_t p, uint8_t& quote) {
    const uint8_t b0 = in[p];
    const bool hasNext = p + 1 < in.size();
    if (quote == comma_quote::kNone) {
        if (b0 == comma_quote::kApostrophe || b0 == comma_quote::kDoubleQuote) {
            quote = b0;
            return {QuotedByte::kNothing, 1};
        }
        if (b0 == kComma) {
            if (hasNext && in[p + 1] == merge_text::kEndOfFile) return {QuotedByte::kNothing, 2};
            return {QuotedByte::kSeparator, 1};
        }
        quote = comma_quote::kUnquoted;
        return {QuotedByte::kText, 1};
    }
    if (quote == comma_quote::kUnquoted) {
        if (b0 != kComma) return {QuotedByte::kText, 1};
        quote = comma_quote::kNone;
        return {QuotedByte::kSeparator, 1};
    }
    if (b0 != quote) return {QuotedByte::kText, 1};
    if (hasNext && in[p + 1] == kComma) {
        quote = comma_quote::kNone;
        return {QuotedByte::kSeparator, 2};
    }
    if (QuoteEndsLine(in, p)) {
        quote = comma_quote::kNone;
        return {QuotedByte::kNothing, 1};
    }
    return {QuotedByte::kText, 1};
}

}  // namespace vlk::comma_text
