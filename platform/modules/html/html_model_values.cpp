/*
 * Turns the text of HTML attributes into the numbers and codes that the model's records hold. The
 * parsers first trim the text or cut it to a fixed length. Words are then matched whole, ignoring
 * ASCII case, while decimal numbers go through one shared integer reader. That reader also reports
 * where it stopped, so a caller can look at what follows the digits, such as a percent sign or a
 * fraction. No state is kept between calls.
 */
#include "platform/modules/html/html_model_values.h"

#include <algorithm>
#include <array>

#include "platform/modules/html/html_model_records.h"

namespace plat::html {
namespace {

constexpr size_t kMaxValueScan = 64;  // units of a value that are looked at

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

// Cuts before it strips, so a value behind 4096 units of white space comes out empty. The result
// still points into the caller's text.
std::u16string_view Trim(std::u16string_view text) {
    text = text.substr(0, std::min(text.size(), size_t{4096}));
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    c = LowerAscii(c);
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Digits after optional sign; the number of units read in `used`.
std::optional<int64_t> ReadInteger(std::u16string_view text, size_t& used) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    const size_t digits = i;
    int64_t value = 0;
    for (; i < text.size() && i < kMaxValueScan && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Capping at 2^40 on each step keeps the next multiplication by ten well inside int64_t,
        // and the cap still lies above any int32_t limit a caller clamps to.
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), int64_t{1} << 40);
    }
    used = i;
    // A sign without digits counts as no number: for "-" both i and digits are 1.
    if (i == digits) return std::nullopt;
    return negative ? -value : value;
}

struct NamedColour {
    std::string_view name;
    int32_t rgb;  // 0xRRGGBB
};
constexpr std::array<NamedColour, 16> kColourNames{{
    {"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080}, {"white", 0xFFFFFF},
    {"maroon", 0x800000}, {"red", 0xFF0000}, {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
    {"green", 0x008000}, {"lime", 0x00FF00}, {"olive", 0x808000}, {"yellow", 0xFFFF00},
    {"navy", 0x000080}, {"blue", 0x0000FF}, {"teal", 0x008080}, {"aqua", 0x00FFFF},
}};

}  // namespace

// Only `text` is folded, so `lower` must already be in lower case: a capital in it would never
// match.
bool EqualsNoCase(std::u16string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != static_cast<char16_t>(lower[i])) return false;
    }
    return true;
}

bool StartsWithNoCase(std::u16string_view text, std::string_view lower) {
    return text.size() >= lower.size() && EqualsNoCase(text.substr(0, lower.size()), lower);
}

std::optional<int32_t> ParseHtmlColour(std::u16string_view text) {
    text = Trim(text);
    for (const auto& named : kColourNames) {
        // The table holds 0xRRGGBB while the result is 0x00BBGGRR, so "red" goes from 0xFF0000 to
        // 0x0000FF.
        if (EqualsNoCase(text, named.name)) return SwapRedBlue(named.rgb);
    }
    if (!text.empty() && text.front() == u'#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 3) return std::nullopt;
    int32_t rgb = 0;
    for (const char16_t c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        // Three-digit colours double each digit, since times 17 turns F into FF: "#F80" builds
        // 0xFF8800, returned as 0x0088FF.
        rgb = text.size() == 3 ? (rgb << 8) | (digit * 17) : (rgb << 4) | digit;
    }
    return SwapRedBlue(rgb);
}

std::optional<int32_t> ParseHtmlInteger(std::u16string_view text, int32_t minimum, int32_t maximum) {
    size_t used = 0;
    const auto value = ReadInteger(Trim(text), used);
    if (!value) return std::nullopt;
    // Clamping in 64 bits before narrowing makes 99999999999 give the maximum instead of a wrapped
    // value. The minimum must not exceed the maximum.
    return static_cast<int32_t>(std::clamp<int64_t>(*value, minimum, maximum));
}

HtmlLength ParseHtmlLength(std::u16string_view text) {
    text = Trim(text);
    size_t used = 0;
    const auto value = ReadInteger(text, used);
    if (!value || *value < 0) return {};
    // The sign may stand anywhere after the digits, so "12.5%" reads as 12 percent, its fraction
    // dropped.
    const bool percent = used < text.size() && text.find(u'%', used) != std::u16string_view::npos;
    return {static_cast<int32_t>(std::min<int64_t>(*value, kMaxHtmlLength)), percent ? 2 : 1};
}

std::optional<int32_t> ParseHtmlFontSize(std::u16string_view text, int32_t baseSize) {
    text = Trim(text);
    size_t used = 0;
    const auto value = ReadInteger(text, used);
    if (!value) return std::nullopt;
    // A value was read, so the text has at least one unit and front() is valid. With base size 3,
    // "+2" gives 5, and "-4" gives -1, clamped to 1.
    const bool relative = text.front() == u'+' || text.front() == u'-';
    return static_cast<int32_t>(std::clamp<int64_t>(relative ? baseSize + *value : *value, 1, 7));
}

std::optional<int32_t> ParseBlockAlignment(std::u16string_view text) {
    text = Trim(text);
    if (EqualsNoCase(text, "left") || EqualsNoCase(text, "justify")) return kAlignLeft;
    if (EqualsNoCase(text, "center") || EqualsNoCase(text, "middle")) return kAlignCentre;
    if (EqualsNoCase(text, "right")) return kAlignRight;
    return std::nullopt;
}

int32_t ParseSolidAlignment(std::u16string_view text) {
    text = Trim(text);
    struct Word {
        std::string_view name;
        int32_t code;
    };
    // Here "middle" and "center" have separate codes, whereas ParseBlockAlignment gives both the
    // same one.
    constexpr std::array<Word, 9> kWords{{{"top", 1}, {"middle", 3}, {"absmiddle", 3}, {"center", 5},
                                          {"bottom", 7}, {"absbottom", 7}, {"baseline", 9}, {"left", 10},
                                          {"right", 11}}};
    for (const auto& word : kWords) {
        if (EqualsNoCase(text, word.name)) return word.code;
    }
    return 0;
}

bool HasWideLineHeight(std::u16string_view style) {
    style = style.substr(0, std::min(style.size(), size_t{4096}));
    constexpr std::string_view kProperty = "line-height";
    for (size_t at = 0; at + kProperty.size() <= style.size(); ++at) {
        // The first occurrence of the property decides the answer; later ones are not looked at.
        if (!StartsWithNoCase(style.substr(at), kProperty)) continue;
        std::u16string_view rest = style.substr(at + kProperty.size());
        while (!rest.empty() && (IsSpace(rest.front()) || rest.front() == u':')) rest.remove_prefix(1);
        size_t used = 0;
        const auto whole = ReadInteger(rest, used);
        if (!whole || *whole < 0) return false;
        int64_t hundredths = *whole * 100;  // the value × 100
        if (used < rest.size() && rest[used] == u'.') {
            int64_t scale = 10;
            for (size_t i = used + 1; i < rest.size() && i < used + 4 && rest[i] >= u'0' && rest[i] <= u'9'; ++i) {
                // The first decimal counts tens and the second units, after which scale is 0 and
                // further digits add nothing: "1.45" gives 100 + 40 + 5 = 145, which is wide,
                // while "1.4" gives exactly 140, which is not.
                hundredths += (rest[i] - u'0') * scale;
                scale /= 10;
                ++used;
            }
            // Steps over the point itself, so that `used` stands behind the fraction, where a
            // percent sign would be.
            ++used;
        }
        const bool percent = used < rest.size() && rest[used] == u'%';
        return percent ? *whole > 140 : hundredths > 140;
    }
    return false;
}

}  // namespace plat::html
