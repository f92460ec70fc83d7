/*
 * Reads the instruction text of RTF fields: one function classifies a field by its first word, and
 * two others parse EQ overlays and SYMBOL instructions into small structures. The parsers walk a
 * Scanner whose attempts to take a word, character or number pass over blanks but consume nothing
 * else unless they match, so alternatives can be tried in turn from the same place. Text is
 * handled as code page 932 bytes, and copying or cutting it keeps double-byte characters whole. An
 * instruction without the required parts yields nullopt.
 */
#include "control/rtf/rtf_field_instructions.h"

#include <algorithm>
#include <cctype>

#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

constexpr size_t kMaxRubyBytes = 99;

struct NamedType {
    std::string_view name;  // upper case; the lower-case form is accepted too
    int32_t type;
};

// INDEX is listed with 0, the result that an unknown word gets as well.
constexpr NamedType kTypedNames[] = {{"=", 1},     {"EQ", 2},   {"HYPERLINK", 3}, {"IF", 4},    {"PAGEREF", 5},
                                     {"REF", 6},   {"SEQ", 7},  {"SYMBOL", 8},    {"TIME", 9},  {"TOC", 10},
                                     {"INDEX", 0}};
constexpr std::string_view kOtherNames[] = {
    "NOTEREF", "PAGE", "SECTION", "STYLEREF", "AUTONUM", "AUTONUMLGL", "AUTONUMOUT", "LISTNUM", "REVNUM",
    "SECTIONPAGES", "USERADDRESS", "USERINITIALS", "USERNAME", "AUTOTEXT", "AUTOTEXTLIST", "INCLUDEPICTURE",
    "INCLUDETEXT", "LINK", "QUOTE", "RD", "TC", "XE", "ADVANCE", "CREATEDATE", "DATE", "EDITTIME",
    "PRINTDATE", "SAVEDATE", "COMPARE", "DOCVARIABLE", "GOTOBUTTON", "MACROBUTTON", "PRINT", "AUTHOR",
    "COMMENTS", "DOCPROPERTY", "FILENAME", "FILESIZE", "INFO", "KEYWORDS", "LASTSAVEDBY", "NUMCHARS",
    "NUMPAGES", "NUMWORDS", "SUBJECT", "TEMPLATE", "TITLE", "ASK", "DATABASE", "FILLIN", "MERGEFIELD",
    "MERGEREC", "MERGESEQ", "NEXT", "NEXTIF", "SET", "SKIPIF"};

// The word in upper case or wholly in lower case names the name.
bool Names(std::string_view word, std::string_view upper) {
    // "PAGE" and "page" match, while a mixed "Page" does not.
    if (word.size() != upper.size()) return false;
    if (word == upper) return true;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != static_cast<char>(std::tolower(static_cast<unsigned char>(upper[i])))) return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A cursor over instruction bytes that keeps double-byte characters whole.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(text_[at_])) ++at_;
    }
    // Consumes the word when it comes next (case not minded).
    bool Take(std::string_view word) {
        SkipBlanks();
        // at_ never passes the end, so this unsigned subtraction cannot wrap. Only a prefix is
        // compared: the word need not be followed by a blank.
        if (text_.size() - at_ < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text_[at_ + i])) != std::tolower(static_cast<unsigned char>(word[i]))) {
                return false;
            }
        }
        at_ += word.size();
        return true;
    }
    bool TakeChar(char c) {
        SkipBlanks();
        if (AtEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // Digits with an optional sign; false when none.
    bool TakeNumber(int64_t& value) {
        SkipBlanks();
        const size_t start = at_;
        bool negative = false;
        if (!AtEnd() && (text_[at_] == '-' || text_[at_] == '+')) negative = text_[at_++] == '-';
        value = 0;
        size_t digits = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            // Further digits are consumed but no longer added, which keeps value below 10^10 and
            // rules out overflow: 123456789012 reads as 1234567890.
            if (value < 1000000000) value = value * 10 + (text_[at_] - '0');
            ++at_;
            ++digits;
        }
        if (digits == 0) {
            // A sign without digits is given back, so the caller can try something else there.
            at_ = start;
            return false;
        }
        if (negative) value = -value;
        return true;
    }
    // The bytes up to the first stop byte outside a double-byte character; the stop is consumed.
    bool TakeUntil(char stop, std::string& out) {
        out.clear();
        while (!AtEnd()) {
            const auto byte = static_cast<uint8_t>(text_[at_]);
            // A pair is copied whole, so its second byte is never compared with the stop. A lead
            // byte at the very end has no partner and is treated as a single byte.
            if (plat::IsCp932LeadByte(byte) && at_ + 1 < text_.size()) {
                out.append(text_.substr(at_, 2));
                at_ += 2;
                continue;
            }
            ++at_;
            if (static_cast<char>(byte) == stop) return true;
            out.push_back(static_cast<char>(byte));
        }
        // Without a stop byte, out holds all the remaining text and the cursor is at the end.
        return false;
    }
    std::string_view Rest() const { return text_.substr(at_); }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// The count of blanks when the text holds nothing else (single-byte blanks and the double-byte
// space), else -1.
int32_t BlankCount(std::string_view text) {
    // An empty text gives 0, not -1, which is why ParseEqInstruction asks for more than 0.
    int32_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            ++count;
        } else if (static_cast<uint8_t>(text[i]) == 0x81 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) == 0x40) {
            ++count;
            ++i;
        } else {
            return -1;
        }
    }
    return count;
}

// The first bytes of text up to limit, without splitting a double-byte character.
std::string CutAt(const std::string& text, size_t limit) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t step = plat::IsCp932LeadByte(static_cast<uint8_t>(text[end])) && end + 1 < text.size() ? 2 : 1;
        // With a limit of 99, fifty double-byte characters are cut to 98 bytes, since the fiftieth
        // would end at 100.
        if (end + step > limit) break;
        end += step;
    }
    return text.substr(0, end);
}

}  // namespace

// The word ends at a blank or a backslash, so a switch may follow it directly. The names without a
// type of their own share the result 11.
int32_t RtfFieldType(std::string_view instruction) {
    size_t start = 0;
    while (start < instruction.size() && IsBlank(instruction[start])) ++start;
    size_t end = start;
    while (end < instruction.size() && !IsBlank(instruction[end]) && instruction[end] != '\\') ++end;
    const std::string_view word = instruction.substr(start, end - start);
    if (word.empty()) return 0;
    // A formula may run on without a blank, as in "=A1+B1", so only its first character is tested.
    if (word.front() == '=') return 1;
    for (const NamedType& named : kTypedNames) {
        if (Names(word, named.name)) return named.type;
    }
    for (const std::string_view name : kOtherNames) {
        if (Names(word, name)) return 11;
    }
    return 0;
}

std::optional<RtfEqField> ParseEqInstruction(std::string_view instruction) {
    Scanner scan(instruction);
    if (!scan.Take("eq") || !scan.Take("\\o")) return std::nullopt;
    RtfEqField field;
    // The index in this array is the alignment value, so the order must match that of
    // IRtfEvents::OnRuby.
    constexpr std::string_view kAlignments[] = {"\\ac", "\\al", "\\ar", "\\ad"};
    for (int32_t i = 0; i < 4; ++i) {
        if (scan.Take(kAlignments[i])) {
            field.alignment = i;
            break;
        }
    }
    if (!scan.TakeChar('(') || !scan.Take("\\s")) return std::nullopt;
    int64_t ignored = 0;
    if (!scan.Take("\\up") && !scan.Take("\\do")) return std::nullopt;
    static_cast<void>(scan.TakeNumber(ignored));  // the raise is the layout's own
    std::string ruby;
    if (!scan.TakeChar('(') || !scan.TakeUntil(')', ruby)) return std::nullopt;
    if (!scan.TakeChar(',')) return std::nullopt;
    // The base text runs to the instruction's last ")".
    const std::string_view rest = scan.Rest();
    // The base may hold parentheses of its own: "a(b))" gives "a(b)". A plain byte search is
    // enough because ")" cannot be the second byte of a code page 932 character.
    const size_t close = rest.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    field.base.assign(rest.substr(0, close));
    if (field.base.empty()) return std::nullopt;
    const int32_t blanks = BlankCount(ruby);
    // Blanks alone over a base aligned with "\ad" mean even spacing. They were counted before the
    // cut to kMaxRubyBytes, so a longer run counts in full.
    if (field.alignment == 3 && blanks > 0) {
        field.evenSpacing = true;
        field.blankCount = blanks;
    }
    field.ruby = CutAt(ruby, kMaxRubyBytes);
    return field;
}

std::optional<RtfSymbolField> ParseSymbolInstruction(std::string_view instruction) {
    Scanner scan(instruction);
    if (!scan.Take("symbol")) return std::nullopt;
    RtfSymbolField field;
    scan.SkipBlanks();
    int64_t code = 0;
    if (scan.Take("0x")) {
        std::string digits;
        const std::string_view rest = scan.Rest();
        // At most eight hexadecimal digits are taken, which fit in 32 bits, so std::stoul cannot
        // overflow.
        size_t n = 0;
        while (n < rest.size() && n < 8 && std::isxdigit(static_cast<unsigned char>(rest[n]))) ++n;
        if (n == 0) return std::nullopt;
        code = static_cast<int64_t>(std::stoul(std::string(rest.substr(0, n)), nullptr, 16));
        scan = Scanner(rest.substr(n));
    } else if (!scan.TakeNumber(code) || code < 0) {
        return std::nullopt;
    }
    // Larger codes are capped, so 0x1F600 becomes 0xFFFF.
    field.code = static_cast<uint32_t>(std::min<int64_t>(code, 0xFFFF));
    // Each pass either moves the cursor on or leaves the loop. An unknown switch is skipped up to
    // the next space, and the loop ends when there is none.
    while (!scan.AtEnd()) {
        if (scan.Take("\\f")) {
            if (scan.TakeChar('"')) static_cast<void>(scan.TakeUntil('"', field.fontName));
        } else if (scan.Take("\\s")) {
            int64_t points = 0;
            // "\s 12" gives 24 half-points; a size outside 1 to 9999 points is ignored.
            if (scan.TakeNumber(points) && points > 0 && points < 10000) field.sizeHalfPoints = static_cast<int32_t>(points * 2);
        } else {
            std::string skipped;
            if (!scan.TakeUntil(' ', skipped)) break;
        }
    }
    return field;
}

}  // namespace vlk
