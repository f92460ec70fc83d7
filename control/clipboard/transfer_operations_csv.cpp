/*
 * Turns 8-bit text into comma-separated records in one of two independent ways, each a single
 * forward pass that builds a new byte vector and keeps no state between calls. One way cuts the
 * text at CR LF, quotes each piece where needed and groups the pieces by a column count. The other
 * keeps the lines and puts commas where blanks separate words, adding no quotes; it steps over
 * double-byte characters whole.
 */
#include "control/clipboard/transfer_operations_csv.h"

#include <algorithm>

namespace vlk {

namespace {

constexpr uint8_t kQuote = '"';

bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

// "-12" and ".5" pass, and so does a lone "+". "1.5" does not, since a point may only come first,
// and is therefore quoted.
bool IsNumeric(std::span<const uint8_t> field) {
    if (field.empty()) return false;
    const uint8_t first = field[0];
    if (!IsDigit(first) && first != '+' && first != '-' && first != '.') return false;
    return std::all_of(field.begin() + 1, field.end(), IsDigit);
}

// A byte that starts a double-byte character of code page 932.
bool IsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

void AppendField(std::span<const uint8_t> field, std::vector<uint8_t>& out) {
    if (IsNumeric(field)) {
        out.insert(out.end(), field.begin(), field.end());
        return;
    }
    out.push_back(kQuote);
    // Going byte by byte is enough: in code page 932 the second byte of a character is never below
    // 0x40, so it cannot equal the quote, 0x22.
    for (const uint8_t byte : field) {
        if (byte == kQuote) out.push_back(kQuote);
        out.push_back(byte);
    }
    out.push_back(kQuote);
}

}  // namespace

std::vector<uint8_t> ConvertParagraphsToCsv(std::span<const uint8_t> text, int32_t columns) {
    columns = std::max(columns, 1);
    std::vector<uint8_t> out;
    out.reserve(text.size() + text.size() / 4 + 4);
    int32_t inRecord = 0;
    size_t start = 0;
    while (start < text.size()) {
        // A CR without LF does not end the paragraph and stays in the field.
        size_t end = start;
        while (end < text.size() && !(text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')) ++end;
        AppendField(text.subspan(start, end - start), out);
        start = end + 2;  // past CR LF, or past the end
        const bool last = start >= text.size();
        // With 2 columns, paragraphs a, b, c give "a","b" and then "c" alone: the last record may
        // be short and is not padded.
        if (++inRecord == columns || last) {
            out.push_back('\r');
            out.push_back('\n');
            inRecord = 0;
        } else {
            out.push_back(',');
        }
    }
    return out;
}

std::vector<uint8_t> ConvertBlanksToCsv(std::span<const uint8_t> text) {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    bool wordsInLine = false;
    bool blankPending = false;
    for (size_t at = 0; at < text.size();) {
        const uint8_t byte = text[at];
        // A lead byte at the very end has no partner and is copied as a single byte.
        const size_t width = IsLeadByte(byte) && at + 1 < text.size() ? 2 : 1;
        const bool blank = byte == ' ' || byte == '\t' || (width == 2 && byte == 0x81 && text[at + 1] == 0x40);
        if (byte == '\r' || byte == '\n') {
            out.push_back(byte);
            wordsInLine = false;
            blankPending = false;
        } else if (blank) {
            // A blank only notes that a comma may be due; the next word writes it. So "  a  b "
            // gives "a,b".
            blankPending = wordsInLine;
        } else {
            if (blankPending) out.push_back(',');
            blankPending = false;
            wordsInLine = true;
            out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                       text.begin() + static_cast<std::ptrdiff_t>(at + width));
        }
        at += width;
    }
    return out;
}

}  // namespace vlk
