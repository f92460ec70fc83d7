// A number format: up to three sections (positive; negative; zero) built from the digit
// pattern, the symbol, the signs, the fill, the unit and the colour of negative numbers.
#include <string>

#include "library/numformat/format_composers.h"
#include "library/numformat/format_text.h"

namespace klib {
namespace {

// An absent text has two spellings, the empty string and the word that the number section parser
// stores, and both must count as none.
bool IsNoText(std::u16string_view text) { return text.empty() || text == u"(なし)"; }

bool IsBracketSymbol(std::u16string_view symbol) {
    return symbol == u"()" || symbol == u"[]" || symbol == u"{}" || symbol == u"( )" || symbol == u"[ ]" ||
           symbol == u"{ }";
}

// n-1 fill places with a "," after every third counted from the right, then "0".
std::u16string GroupedRun(int32_t n, std::u16string_view fill) {
    // The first group takes what is left over from threes, or a full three. For n = 5 and fill "0"
    // the first comma follows place 2, giving "00,000". An n below 2 gives "0". The length is not
    // bounded here, so callers check it first.
    std::u16string run;
    int32_t r = n % 3 == 0 ? 3 : n % 3;
    for (int32_t j = 1; j < n; ++j) {
        run += fill;
        if (j == r) {
            run += u',';
            r += 3;
        }
    }
    return run + u'0';
}

// `group` must be 1 to 5, since it indexes the table directly; both callers keep to that range.
std::u16string QuotedUnit(int32_t group) {
    constexpr std::u16string_view kUnits[] = {u"万", u"億", u"兆", u"京", u"垓"};
    return QuotedText(kUnits[group - 1]);
}

// The parts around the digits. `lead` and `trail` are written as they are, so they hold format
// syntax; `pre` and `post` are plain text and are quoted when a section is put together.
// `zeroDigits` stays empty unless zero needs a pattern of its own.
struct Pieces {
    std::u16string lead, pre, post, trail, digits, zeroDigits;
    bool bracket = false;
};

void PlaceSymbol(const FormatSettings& s, Pieces& p) {
    if (IsNoText(s.symbol)) return;
    if (s.symbol == u"\\" || s.symbol == u"$") {
        (s.symbolPos == 1 ? p.lead : p.trail) = s.symbol;
    } else if (IsBracketSymbol(s.symbol)) {
        // Brackets enclose the number whatever the symbol position says. Taking the first and last
        // units makes "()" and "( )" give the same result.
        p.lead = std::u16string(u"!") + s.symbol.front();
        p.trail = std::u16string(u"!") + s.symbol.back();
        p.bracket = true;
    } else {
        (s.symbolPos == 1 ? p.pre : p.post) = s.symbol;
    }
}

// Returns the unit for the padded digit places and puts the directives it needs in front of
// `lead`. It must run after `PlaceSymbol`, which assigns `lead` and would wipe them out.
std::u16string FillOf(const FormatSettings& s, Pieces& p) {
    std::u16string fill;
    if (IsNoText(s.fillChar)) {
        if (s.group == 3 && s.enableIntPl) fill = u"#";
    } else if (s.fillChar == u" ") {
        fill = s.enableIntPl ? u"?" : u" ";
    } else if (s.fillChar == u"0") {
        // Padding with zeros in a grouped number is written as "?" places whose fill is set to 0
        // by the directive.
        if (s.enableIntPl && s.sep == 2) {
            p.lead = u"[?;0]" + p.lead;
            fill = u"?";
        } else {
            fill = u"0";
        }
    } else if (s.enableIntPl) {
        p.lead = u"[?;" + s.fillChar + u"]" + p.lead;
        fill = u"?";
    } else {
        fill = s.fillChar;
    }
    // Without a fixed number of places the fill becomes a "*" fill ahead of the symbol, for
    // example "*x$" for fill "x" and symbol "$" in front.
    if (!s.enableIntPl && !fill.empty()) p.lead = u"*" + fill + p.lead;
    return fill;
}

void JapaneseUnitDigits(const FormatSettings& s, std::u16string_view fill, Pieces& p) {
    p.lead = u"[V;3]" + p.lead;
    if (s.enableIntPl && !fill.empty()) {
        const int32_t i = s.intPl <= 0 ? 1 : CheckedFormatCount(s.intPl);
        // Five units of four places and one leading place make 21, enough to reach the largest
        // unit. A shorter fixed width is padded on the left with "#", except in exponent formats.
        const int32_t length = s.group == 3 || i >= 21 ? i : 21;
        // `r` is the place after which the next unit goes and `q` the number of that unit. A
        // length of 21 starts with r = 1 and q = 5. A length of 24 divides evenly, so it starts
        // with a full group, r = 4 and q = 5.
        int32_t r = length % 4;
        int32_t q = length / 4;
        if (r == 0) {
            r = 4;
            --q;
        }
        for (int32_t j = 1; j <= length; ++j) {
            if (j == length) {
                p.digits += u'0';
            } else if (j > length - i) {
                p.digits += fill;
            } else {
                p.digits += u'#';
            }
            if (j == r && j != length) {
                // Beyond 24 places `q` starts above 5, where no unit exists, so those leading
                // groups get none.
                if (q >= 1 && q <= 5) p.digits += QuotedUnit(q);
                --q;
                r += 4;
            }
        }
    } else if (s.group == 3) {
        p.digits = u"0";
    } else {
        for (int32_t j = 1; j <= 21; ++j) {
            p.digits += u'#';
            if (j % 4 == 1 && j < 21) p.digits += QuotedUnit(5 - j / 4);
        }
        // The pattern above has nothing but optional places, so zero gets its own "0".
        p.zeroDigits = u"0";
    }
}

void BuildDigits(const FormatSettings& s, std::u16string_view fill, Pieces& p) {
    const bool fixed = s.enableIntPl && !fill.empty();
    const int32_t n = s.intPl;
    switch (s.sep) {
        case 1:
            p.digits = fixed && n >= 2 ? RepeatText(fill, n - 1) + u'0' : u"0";
            break;
        case 2:
            if (s.group == 2) {
                if (!fixed || n <= 0) {
                    p.digits = u"#,##0";
                } else if (n <= 3) {
                    // With n = 2 and fill "?" this gives "#,#?0": the optional places keep the
                    // grouping comma while two places are fixed.
                    p.digits = u"#," + RepeatText(u"#", 3 - n) + RepeatText(fill, n - 1) + u'0';
                } else {
                    p.digits = GroupedRun(CheckedFormatCount(n), fill);
                }
            } else if (s.enableIntPl) {
                p.digits = n == 0 ? u"0" : GroupedRun(CheckedFormatCount(n), fill);
            } else {
                p.digits = u"0";
            }
            break;
        case 3: JapaneseUnitDigits(s, fill, p); break;
        default: break;
    }
}

std::u16string ColourDirective(int32_t color) {
    if (color == -1) return {};
    // A value out of range still gets a colour directive, without numbers; `ColorFromName` reads
    // its text as 0.
    if (color < 0 || color > 0xFFFFFF) return u"[C;RGB]";
    return u"[C;R" + DecimalText(color & 0xFF) + u"G" + DecimalText((color >> 8) & 0xFF) + u"B" + DecimalText((color >> 16) & 0xFF) +
           u"]";
}

}  // namespace

std::u16string ComposeNumberFormat(const FormatSettings& s) {
    if (s.group == 1) return u"[L;General]";
    Pieces p;
    PlaceSymbol(s, p);
    const std::u16string fill = FillOf(s, p);
    BuildDigits(s, fill, p);

    if (s.decPl > 0) {
        const std::u16string zeros = RepeatText(u"0", s.decPl);
        const std::u16string decimals = u"." + zeros;
        // A separate zero pattern must get the same decimals, or zero would not line up with other
        // numbers.
        if (!p.zeroDigits.empty()) p.zeroDigits = u"0." + zeros;
        if (s.group == 2 || s.group == 3) p.digits += decimals;
    }
    if (s.group == 2 && s.sep < 3) {
        // Trailing commas scale the number: unit 3 adds one and unit 4 two. They follow the
        // decimals, where the parser also reads them as the unit.
        if (s.unit >= 3) p.digits += RepeatText(u",", s.unit - 2);
        if (s.unit == 2) p.trail = u"%" + p.trail;
    }
    if (s.group == 3) p.digits += u"E+00";

    const std::u16string plus = IsNoText(s.plus) ? std::u16string() : s.plus;
    std::u16string g = p.pre;
    std::u16string f = p.post;
    // The sign goes outside the symbol. With plus "+" in front and "円" behind, the positive
    // section is "!+0!円".
    if (!plus.empty()) (s.signPos == 1 ? g : f) = s.signPos == 1 ? plus + p.pre : plus + p.post;
    const std::u16string positive = p.lead + QuoteFormatLiteral(g) + p.digits + QuoteFormatLiteral(f) + p.trail;

    const std::u16string minus = IsNoText(s.minus) ? std::u16string() : s.minus;
    std::u16string c = p.pre;
    std::u16string b = p.post;
    // A bracket sign has two halves, so it surrounds the number and ignores the sign position.
    if (minus == u"( )" || minus == u"()") {
        c = p.pre + u"(";
        b = u")" + p.post;
    } else if (!minus.empty()) {
        (s.signPos == 1 ? c : b) = s.signPos == 1 ? minus + p.pre : minus + p.post;
    }
    const std::u16string colour = ColourDirective(s.color);

    // Must be noted before the next line fills in `zeroDigits`, because later tests ask whether
    // zero had a pattern of its own.
    const bool plainZero = p.zeroDigits.empty();
    if (plainZero) p.zeroDigits = p.digits;
    std::u16string zeroSection;
    switch (s.zero) {
        case 1: zeroSection = u";#"; break;
        case 2:
        case 3: {
            // Zero shown like a positive number needs a section just when the positive one would
            // show a plus or lacks a pattern fit for zero.
            if (s.zero == 2 && plus.empty() && plainZero) break;
            std::u16string pre = p.pre;
            std::u16string post = p.post;
            if (s.zero == 3) (s.signPos == 1 ? pre : post).insert(0, u"±");
            zeroSection = u";" + p.lead + QuoteFormatLiteral(pre) + p.zeroDigits + QuoteFormatLiteral(post) + p.trail;
            break;
        }
        case 4: zeroSection = u";" + p.lead + u"!-#" + p.trail; break;
        default: break;
    }

    std::u16string negative;
    // A plain leading "-" with nothing special needs no second section: two decimals give "0.00"
    // alone, while minus "▲" gives "0.00;!▲0.00". A zero section must stand third, and each case
    // that produces one fails this test, so a negative section is written ahead of it.
    if (plus.empty() && s.minus == u"-" && s.signPos == 1 && s.zero == 2 && colour.empty() && plainZero && !p.bracket) {
        if (!zeroSection.empty()) negative = u";";
    } else {
        negative = u";" + colour + p.lead + QuoteFormatLiteral(c) + p.digits + QuoteFormatLiteral(b) + p.trail;
    }
    return positive + negative + zeroSection;
}

}  // namespace klib
