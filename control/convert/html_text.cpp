/*
 * Converts between markup and paragraphs in both directions. Reading is one forward pass: Run
 * offers each '<' to ReadMarkup and, outside hidden content, decodes '&' through ReadReference and
 * passes text to AddText, which gathers a paragraph until EndParagraph moves it to the result.
 * Position, hidden element and white-space state are members these methods share, so an extractor
 * serves one Run. Writing builds the page around AppendEscaped, which keeps text from being read
 * as markup.
 */
#include "control/convert/html_text.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/text/code_page_932.h"

namespace vlk {

namespace {

// Longer than the longest name listed below, so a name cut at this length matches none of them.
constexpr size_t kMaxTagNameLength = 16;
constexpr size_t kMaxReferenceLength = 10;
constexpr char32_t kReplacement = 0xFFFD;

constexpr std::array<std::u16string_view, 30> kBlockElements = {
    u"p",     u"div",   u"br",      u"li",   u"ul",  u"ol",         u"tr",      u"table",   u"h1", u"h2",
    u"h3",    u"h4",    u"h5",      u"h6",   u"pre", u"blockquote", u"hr",      u"dl",      u"dt", u"dd",
    u"title", u"tbody", u"section", u"body", u"nav", u"header",     u"footer",  u"article", u"th", u"address",
};
// Elements whose content is not text of the page, and those of them whose content is not markup
// either.
constexpr std::array<std::u16string_view, 4> kHiddenElements = {u"head", u"script", u"style", u"title"};
constexpr std::array<std::u16string_view, 3> kRawTextElements = {u"script", u"style", u"title"};

struct NamedReference {
    std::u16string_view name;
    char16_t unit;
};
constexpr NamedReference kNamedReferences[] = {
    {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''},
    {u"nbsp", u'\u00A0'}, {u"copy", u'\u00A9'}, {u"reg", u'\u00AE'},
};

char16_t Lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }
bool IsSpace(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\f'; }
bool IsNameUnit(char16_t unit) {
    const char16_t lower = Lower(unit);
    return (lower >= u'a' && lower <= u'z') || (unit >= u'0' && unit <= u'9');
}

template <size_t N>
bool IsOneOf(std::u16string_view name, const std::array<std::u16string_view, N>& names) {
    for (const std::u16string_view listed : names) {
        if (name == listed) return true;
    }
    return false;
}

void AppendCodePoint(std::u16string& out, char32_t code) {
    // Zero, surrogates and values past the Unicode range become U+FFFD, so a numeric reference
    // cannot put a lone surrogate into the text.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    // A surrogate pair: 0x1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and whose lower
    // ten bits 0x200 give 0xDE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

class ParagraphExtractor {
public:
    explicit ParagraphExtractor(std::u16string_view markup) : markup_(markup) {}

    std::u16string Run() {
        while (at_ < markup_.size()) {
            const char16_t unit = markup_[at_];
            // On true, ReadMarkup has moved at_ itself. On false at_ still stands on the '<',
            // which then goes on as an ordinary unit.
            if (unit == u'<' && ReadMarkup()) continue;
            ++at_;
            if (hiddenEnd_.empty()) {
                if (unit == u'&') {
                    AddText(ReadReference());
                } else {
                    AddText(std::u16string_view(&unit, 1));
                }
            }
        }
        // A last paragraph that no tag closes would be lost without this.
        EndParagraph();
        return std::move(text_);
    }

private:
    // A tag, comment or declaration at the '<': skipped (true), or false when it never closes
    // or is no markup (the '<' is then text).
    bool ReadMarkup() {
        const std::u16string_view rest = markup_.substr(at_);
        if (rest.starts_with(u"<!--")) {
            const size_t end = markup_.find(u"-->", at_ + 4);
            // A comment that never closes swallows the rest of the markup, unlike a tag that never
            // closes.
            at_ = end == std::u16string_view::npos ? markup_.size() : end + 3;
            return true;
        }
        // Inside a raw-text element only its own end tag is markup.
        if (IsOneOf(hiddenEnd_, kRawTextElements) && !StartsEndTagOf(hiddenEnd_)) return false;
        const size_t close = NextClose();
        if (close == std::u16string_view::npos) return false;
        size_t nameAt = at_ + 1;
        const bool endTag = nameAt < close && markup_[nameAt] == u'/';
        if (endTag) ++nameAt;
        std::u16string name;
        while (nameAt < close && IsNameUnit(markup_[nameAt]) && name.size() < kMaxTagNameLength) {
            name.push_back(Lower(markup_[nameAt++]));
        }
        const bool declaration = rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?');
        // In "a < b > c" no name follows the '<', so it stays text; at_ has not moved yet.
        if (name.empty() && !declaration) return false;
        at_ = close + 1;
        // Tags in hidden content have no effect until the awaited end tag comes, so a title inside
        // head does not take the place of "head" in hiddenEnd_.
        if (!hiddenEnd_.empty()) {
            if (endTag && name == hiddenEnd_) hiddenEnd_.clear();
            return true;
        }
        if (!endTag && IsOneOf(name, kHiddenElements)) {
            hiddenEnd_ = name;
            return true;
        }
        if (name == u"pre") preformatted_ = !endTag;
        if (IsOneOf(name, kBlockElements)) {
            // An empty p element and a br still make a line.
            EndParagraph(name == u"br" || (name == u"p" && endTag && openParagraph_));
            // Updated only after the call above has used the old value. A br clears it, so
            // "<p><br></p>" makes one line and not two, and a stray </p> with no text before it
            // makes none.
            openParagraph_ = name == u"p" && !endTag;
        }
        return true;
    }

    // Whether the markup at the position starts the end tag of the element (without regard to
    // case).
    bool StartsEndTagOf(std::u16string_view name) const {
        const std::u16string_view rest = markup_.substr(at_);
        // This size check covers the reads of rest[1] and of the name in the loop below.
        if (rest.size() < name.size() + 2 || rest[1] != u'/') return false;
        for (size_t i = 0; i < name.size(); ++i) {
            if (Lower(rest[i + 2]) != name[i]) return false;
        }
        // The name has to end here: "</scripts>" does not close a script element.
        return rest.size() == name.size() + 2 || !IsNameUnit(rest[name.size() + 2]);
    }

    // The first '>' from the current position: found once and reused until passed, so that
    // markup that never closes is not searched again for each '<'.
    size_t NextClose() {
        // A result of npos is kept too: at_ only grows, so once no '>' is left, none can turn up
        // later.
        if (!closeFound_ || (nextClose_ != std::u16string_view::npos && nextClose_ < at_)) {
            nextClose_ = markup_.find(u'>', at_);
            closeFound_ = true;
        }
        return nextClose_;
    }

    // The character reference at the '&' just passed, or the '&' alone.
    std::u16string ReadReference() {
        // The window holds a body of 10 units and its ';'. Each return of "&" leaves at_ just
        // behind the '&', so the units after it are read again as plain text.
        const size_t found = markup_.substr(at_, kMaxReferenceLength + 1).find(u';');
        if (found == std::u16string_view::npos) return u"&";
        const size_t end = at_ + found;
        const std::u16string_view body = markup_.substr(at_, end - at_);
        std::u16string decoded;
        if (body.size() > 1 && body[0] == u'#') {
            const bool hex = Lower(body[1]) == u'x';
            const std::u16string_view digits = body.substr(hex ? 2 : 1);
            if (digits.empty()) return u"&";
            char32_t code = 0;
            for (const char16_t digit : digits) {
                const char16_t lower = Lower(digit);
                uint32_t value = 0;
                if (digit >= u'0' && digit <= u'9') {
                    value = digit - u'0';
                } else if (hex && lower >= u'a' && lower <= u'f') {
                    value = lower - u'a' + 10;
                } else {
                    return u"&";
                }
                code = code * (hex ? 16 : 10) + value;
                if (code > 0x10FFFF) code = 0x110000;  // stays out of range, without overflow
            }
            AppendCodePoint(decoded, code);
        } else {
            for (const NamedReference& named : kNamedReferences) {
                if (body == named.name) decoded.push_back(named.unit);
            }
            if (decoded.empty()) return u"&";
        }
        // Only a decoded reference is consumed, together with its ';'.
        at_ = end + 1;
        return decoded;
    }

    void AddText(std::u16string_view units) {
        for (const char16_t unit : units) {
            if (!preformatted_ && IsSpace(unit)) {
                // White space is only remembered here and written as one space when more text
                // follows: " a  b " gives "a b". Spaces at the start and the end of a paragraph
                // vanish that way, while U+00A0 does not count as a space and stays.
                pendingSpace_ = !paragraph_.empty();
                continue;
            }
            if (preformatted_ && (unit == u'\n' || unit == u'\r')) {
                EndParagraph(true);
                continue;
            }
            if (pendingSpace_) paragraph_.push_back(u' ');
            pendingSpace_ = false;
            paragraph_.push_back(unit);
        }
    }

    // Ends the paragraph under way; an empty one only when the markup asks for a line.
    void EndParagraph(bool evenWhenEmpty = false) {
        // A space still pending is a trailing one; kept, it would open the next paragraph.
        pendingSpace_ = false;
        if (paragraph_.empty() && !evenWhenEmpty) return;
        text_ += paragraph_;
        text_.push_back(u'\n');
        paragraph_.clear();
    }

    std::u16string_view markup_;
    size_t at_ = 0;
    std::u16string text_;
    std::u16string paragraph_;
    std::u16string hiddenEnd_;  // the element whose end tag ends hidden content; empty when none
    size_t nextClose_ = 0;      // the first '>' at or after the position it was found from
    bool closeFound_ = false;
    bool pendingSpace_ = false;
    bool preformatted_ = false;
    bool openParagraph_ = false;
};

// The units of text as code page 932, with references for markup characters and characters
// that have no form there.
void AppendEscaped(std::string& out, std::u16string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        switch (unit) {
            case u'&': out += "&amp;"; continue;
            case u'<': out += "&lt;"; continue;
            case u'>': out += "&gt;"; continue;
            case u'"': out += "&quot;"; continue;
            case u'\t': out += "\t"; continue;
            default: break;
        }
        // A tab was written above; the other units below 0x20, and 0xFFFF, are dropped.
        if (unit < 0x20 || unit == 0xFFFF) continue;
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
                          text[at + 1] <= 0xDFFF;
        // A valid pair is converted as one character, so that its reference carries the whole
        // code: 0xD83D 0xDE00 without a code page form gives "&#128512;". A lone surrogate without
        // one gives "&#65533;".
        const std::u16string_view character = text.substr(at, pair ? 2 : 1);
        if (const std::optional<std::string> bytes = plat::Utf16ToCp932(character)) {
            out += *bytes;
        } else {
            const char32_t code = pair ? 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[at + 1] - 0xDC00)
                                       : char32_t{unit};
            out += "&#" + std::to_string(static_cast<uint32_t>(code >= 0xD800 && code <= 0xDFFF ? kReplacement : code)) + ';';
        }
        // The low surrogate was written together with the high one.
        if (pair) ++at;
    }
}

}  // namespace

std::u16string ExtractHtmlParagraphs(std::u16string_view markup) { return ParagraphExtractor(markup).Run(); }

std::string HtmlOfParagraphs(std::u16string_view text, std::u16string_view title) {
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"Shift_JIS\">\n<title>";
    AppendEscaped(out, title);
    out += "</title>\n</head>\n<body>\n";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\n\f\r\v", start);
        if (end == std::u16string_view::npos) end = text.size();
        out += "<p>";
        AppendEscaped(out, text.substr(start, end - start));
        out += "</p>\n";
        // Steps over the end character: "a\n\nb" gives a, an empty paragraph and b, while "a\n"
        // gives one paragraph, since start then equals the size.
        start = end + 1;
    }
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace vlk
