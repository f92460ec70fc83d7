/*
 * Guesses a page's code set by trying the strongest evidence first: a byte-order mark, then a
 * declared label, then the pattern of the bytes. SniffHtmlCodeSet cuts out the head, DeclaredLabel
 * finds the label's text in it and TextCodeSetOfCharsetLabel maps that text to a code set. A label
 * missing from the table counts as no declaration, so the page goes on to the byte test. Nothing
 * is copied or kept: the label is a view into the caller's bytes.
 */
#include "platform/text/html_code_set.h"

#include <algorithm>
#include <cstdint>

#include "platform/util/ascii_case.h"

namespace plat {

namespace {

// How far a declaration is looked for, as browsers do.
constexpr size_t kPrescanBytes = 1024;

struct CharsetLabel {
    std::string_view label;
    TextCodeSet codeSet;
};
constexpr CharsetLabel kLabels[] = {
    {"utf-8", TextCodeSet::kUtf8},           {"utf8", TextCodeSet::kUtf8},
    {"shift_jis", TextCodeSet::kShiftJis},   {"shift-jis", TextCodeSet::kShiftJis},
    {"sjis", TextCodeSet::kShiftJis},        {"x-sjis", TextCodeSet::kShiftJis},
    {"windows-31j", TextCodeSet::kShiftJis}, {"cp932", TextCodeSet::kShiftJis},
    {"ms_kanji", TextCodeSet::kShiftJis},    {"csshiftjis", TextCodeSet::kShiftJis},
    {"euc-jp", TextCodeSet::kEuc},           {"x-euc-jp", TextCodeSet::kEuc},
    {"iso-2022-jp", TextCodeSet::kJis},      {"csiso2022jp", TextCodeSet::kJis},
    {"utf-16", TextCodeSet::kUnicode},       {"utf-16le", TextCodeSet::kUnicode},
};

bool IsLabelEnd(char c) { return c == '"' || c == '\'' || c == ';' || c == '>' || c == ' ' || c == '/' || c == '\t' || c == '\r' || c == '\n'; }

// The label after "charset=" inside a META start tag of the prescan, or empty.
std::string_view DeclaredLabel(std::string_view head) {
    size_t at = 0;
    while ((at = FindNoCaseAscii(head, std::string_view("<meta"), at)) != std::string_view::npos) {
        const size_t tagEnd = std::min(head.find('>', at), head.size());
        const std::string_view tag = head.substr(at, tagEnd - at);
        const size_t charset = FindNoCaseAscii(tag, std::string_view("charset"));
        // Moving on before the checks below lets both the continue and an empty label go to the
        // next tag. The match holds no '>', so tagEnd lies past it and the loop advances.
        at = tagEnd;
        if (charset == std::string_view::npos) continue;
        // 7 is the length of "charset". Skipping quotes and '=' makes charset="utf-8" and
        // content="text/html; charset=utf-8" both give utf-8.
        size_t value = charset + 7;
        while (value < tag.size() && (tag[value] == ' ' || tag[value] == '=' || tag[value] == '"' || tag[value] == '\'')) ++value;
        size_t end = value;
        while (end < tag.size() && !IsLabelEnd(tag[end])) ++end;
        if (end > value) return tag.substr(value, end - value);
    }
    return {};
}

// Whether the bytes are valid UTF-8 with at least one sequence of more than one byte; a
// sequence cut by the end of the bytes counts as valid.
bool LooksLikeUtf8(std::string_view bytes) {
    bool multiByte = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        // The high bits of the lead byte give the sequence length: 0xE3 gives 3, while a stray
        // continuation byte such as 0x82 gives 0 and is rejected.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // 0xC0 and 0xC1 could only start overlong forms of ASCII characters.
        if (length == 0 || (length == 2 && lead < 0xC2)) return false;
        for (size_t k = 1; k < length && i + k < bytes.size(); ++k) {
            if ((static_cast<uint8_t>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        multiByte = multiByte || length > 1;
        // May step past the end after a cut sequence; the loop condition then ends the scan.
        i += length;
    }
    return multiByte;
}

}  // namespace

std::optional<TextCodeSet> TextCodeSetOfCharsetLabel(std::string_view label) {
    for (const CharsetLabel& entry : kLabels) {
        if (EqualsNoCaseAscii(entry.label, label)) return entry.codeSet;
    }
    return std::nullopt;
}

TextCodeSet SniffHtmlCodeSet(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return TextCodeSet::kUtf8;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return TextCodeSet::kUnicode;
    if (const std::optional<TextCodeSet> declared =
            TextCodeSetOfCharsetLabel(DeclaredLabel(bytes.substr(0, std::min(bytes.size(), kPrescanBytes))))) {
        return *declared;
    }
    // The byte test reads the whole page, not just the head. Pure ASCII has no multi-byte sequence
    // and so ends as kShiftJis.
    return LooksLikeUtf8(bytes) ? TextCodeSet::kUtf8 : TextCodeSet::kShiftJis;
}

}  // namespace plat
