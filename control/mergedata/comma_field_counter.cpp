// The fields per line of comma-separated text.

#include <algorithm>

#include "control/mergedata/comma_text_rules.h"
#include "control/mergedata/merge_text_chars.h"
#include "control/mergedata/merge_text_decoders.h"

namespace vlk {
namespace {

using namespace comma_text;

// The last field of a line has no separator after it, so it is added here: `a,b,c` passes two
// separators and gives 3, an empty line gives 1. Dropping the quote state keeps an unclosed quote
// from reaching into the next line.
void EndLine(CommaFieldCount& count) {
    ++count.fieldsInLine;
    count.largest = std::max(count.largest, count.fieldsInLine);
    count.fieldsInLine = 0;
    count.quote = comma_quote::kNone;
    count.lineOpen = false;
}

}  // namespace

int32_t CountCommaFields(std::span<const uint8_t> in, size_t& consumed, CommaFieldCount& count) {
    size_t p = 0;
    while (p < in.size() && StepMayStart(in, p)) {
        const uint8_t b0 = in[p];
        const size_t lineEnd = LineEndAt(in, p);
        if (WaitsForNextWindow(in, p, lineEnd)) break;
        if (lineEnd > 0) {
            EndLine(count);
            p += lineEnd;
        } else if (b0 == kFf) {
            // A lone form feed counts as a separator within the line; with CR LF after it, it ends
            // the line.
            const size_t length = FormFeedLength(in, p);
            if (length == 1) {
                ++count.fieldsInLine;
                count.lineOpen = true;
            } else {
                EndLine(count);
            }
            p += length;
        } else if (plat::IsCp932LeadByte(b0) && p + 1 < in.size()) {
            count.lineOpen = true;
            p += 2;
        } else if (!merge_text::IsPrintableByte(b0)) {
            ++p;  // bytes that are not printable, the end-of-file byte among them, are passed over
        } else {
            const QuoteRuleStep rule = ApplyQuoteRules(in, p, count.quote);
            if (rule.what == QuotedByte::kSeparator) ++count.fieldsInLine;
            count.lineOpen = true;
            p += rule.length;
        }
    }
    // Bytes from p on must come again at the front of the next window; count carries the open line
    // across.
    consumed = p;
    return 1;
}

void EndCommaFieldCount(CommaFieldCount& count) {
    // Counts a last line that has no line end; after a line end lineOpen is false, so no empty
    // line is added.
    if (count.lineOpen) EndLine(count);
}

}  // namespace vlk
