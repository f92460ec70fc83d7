// A number section: digits, grouping, decimals, unit, signs, symbol, fill and colour.
#include <algorithm>
#include <span>
#include <string>

#include "library/numformat/format_text.h"
#include "library/numformat/section_parsers.h"

namespace klib {
namespace {

// Stored for an absent sign, symbol or fill; the composer treats this exact text as none, so the
// two must agree.
constexpr std::u16string_view kNone = u"(なし)";
constexpr std::u16string_view kPlusSigns[] = {u"+", u"＋", u"△", u"▲"};
// The order matters. `ReadEscaped` takes positions from 7 on as brackets, and `ReadQuoted` takes
// the first entry of the table that a literal contains.
constexpr std::u16string_view kMinusSigns[] = {u"-", u"－", u"▲", u"△", u"▼", u"▽", u"(", u")", u"（", u"）"};
constexpr std::u16string_view kZeroSigns[] = {u"±", u"-", u"－"};

std::span<const std::u16string_view> SignsOf(NumberSectionMode mode) {
    switch (mode) {
        case NumberSectionMode::kPositive: return kPlusSigns;
        case NumberSectionMode::kNegative: return kMinusSigns;
        case NumberSectionMode::kZero: return kZeroSigns;
        default: return {};
    }
}

// The 1-based position of the text in the table, 0 when absent.
size_t PositionIn(std::span<const std::u16string_view> table, std::u16string_view text) {
    const auto found = std::find(table.begin(), table.end(), text);
    return found == table.end() ? 0 : static_cast<size_t>(found - table.begin()) + 1;
}

bool IsSignChar(char16_t c) {
    constexpr std::u16string_view kSigns = u"+-±＋－△▽▲▼()（）";
    return kSigns.find(c) != std::u16string_view::npos;
}

// Reads one section in a single pass, gathering what it finds in the members, then settles the
// open cases in `Finish` and writes the result in `Store`. A negative or zero section adds to what
// the positive one stored and also consults it. The section's text and the result are referred to,
// not owned, and must outlive the reader.
class NumberSectionReader {
public:
    NumberSectionReader(NumberSectionMode mode, std::u16string_view section, DisplayFormat& result)
        : mode_(mode), text_(section), result_(result) {}

    void Read() {
        // The loop steps past one more unit after each read, so a handler leaves `i` on the last
        // unit it used, not on the one after it.
        for (size_t i = 0; i < text_.Size(); ++i) {
            if (!ReadAt(i)) break;
        }
        Finish();
        Store();
    }

private:
    // Tells the side of the digits on which a sign or symbol stands: 1 before, 2 after, the same
    // values the composer uses for positions.
    int32_t DigitPos() const { return digitsSeen_ ? 2 : 1; }
    bool SignMode() const { return mode_ == NumberSectionMode::kNegative || mode_ == NumberSectionMode::kZero; }

    void TakeSign(std::u16string_view sign) {
        sign_ = sign;
        signPos_ = DigitPos();
        if (mode_ == NumberSectionMode::kZero) NoteZeroSign();
    }
    // The zero setting follows from the sign the composer writes for it: "±" for 3 and "-" for 4.
    void NoteZeroSign() {
        if (sign_ == u"±") zero_ = 3;
        if (sign_ == u"-") zero_ = 4;
    }
    void TakeSymbol(std::u16string_view symbol) {
        symbol_ = symbol;
        symbolPos_ = DigitPos();
    }
    // A closing bracket after its opening one makes the pair the symbol.
    bool PairBrackets(std::u16string_view closing) {
        // The composer writes a bracket symbol as two separate escapes, "!(" and "!)", so the
        // opening one is first taken as the symbol and completed here. The position stays that of
        // the opening one.
        if ((symbol_ == u"(" && closing == u")") || (symbol_ == u"[" && closing == u"]") ||
            (symbol_ == u"{" && closing == u"}")) {
            symbol_ = std::u16string(1, symbol_[0]) + u" " + std::u16string(closing);
            return true;
        }
        return false;
    }

    // Reads the unit at i (and what it consumes); false ends the section.
    bool ReadAt(size_t& i) {
        const char16_t c = text_.At(i);
        switch (c) {
            case u'"': ReadQuoted(i); return true;
            case u'!':
                ++i;
                if (i < text_.Size()) ReadEscaped(std::u16string_view(text_.Text()).substr(i, 1));
                return true;
            case u'*':
                ++i;
                fill_ = std::u16string(1, text_.At(i));
                // Past the end the cursor gives a zero unit, which must not be kept as a fill.
                if (i >= text_.Size()) fill_.clear();
                // A "*" fill pads the cell and not a fixed number of places, so the setting for
                // fixed places goes off.
                fillEnabled_ = false;
                return true;
            case u'[': return ReadDirective(i);
            case u'#':
            case u'0':
            case u'?': ReadDigit(c); return true;
            case u'.': pointSeen_ = true; return true;
            case u',':
                if (pointSeen_) {
                    // After the decimal point each comma scales the number: "0.0,," gives 3 and
                    // then 4. A percent unit, 2, also becomes 3.
                    unit_ = unit_ > 2 ? unit_ + 1 : 3;
                } else {
                    // Before the point a comma is still ambiguous. A digit after it makes it a
                    // grouping separator; if none comes, `Finish` counts it as scaling.
                    ++pendingCommas_;
                }
                return true;
            case u'\\':
            case u'$':
            case u'円':
            case u'{':
            case u'｛': TakeSymbol(std::u16string_view(&c, 1)); return true;
            case u'}':
            case u'｝':
                if (symbol_ == u"{" || symbol_ == u"｛") symbol_ = u"{ }";
                return true;
            case u'%': unit_ = 2; return true;
            case u'E':
            case u'e':
                if (text_.At(i + 1) == u'+' || text_.At(i + 1) == u'-') {
                    group_ = 3;
                    // The sign belongs to the exponent and is passed here, or the next turn would
                    // take it for the sign of the number. The group set above also stops the
                    // exponent's digits from being counted.
                    ++i;
                }
                return true;
            case u'_': ++i; return true;
            default: break;
        }
        if (IsSignChar(c)) {
            ReadSignChar(c);
        } else if (IsGroupUnit(c) && unitGrouping_) {
            sep_ = 3;
        }
        return true;
    }

    void ReadQuoted(size_t& i) {
        const size_t close = ClosingQuotePosition(text_.Text(), i);
        const std::u16string literal = QuotedLiteral(text_.Text(), i, close);
        i = close;
        // Once a "[V" directive was seen, quoted units are part of the grouping and must not
        // become the symbol.
        if (!literal.empty() && unitGrouping_ && ContainsGroupUnit(literal)) {
            sep_ = 3;
            return;
        }
        const bool signedMode = mode_ != NumberSectionMode::kOnly;
        if (literal.find(u'円') != std::u16string::npos) {
            TakeSymbol(u"円");
        } else if (mode_ == NumberSectionMode::kOnly || mode_ == NumberSectionMode::kPositive) {
            if (!PairBrackets(literal)) {
                if (mode_ == NumberSectionMode::kOnly) {
                    TakeSymbol(literal);
                } else if (PositionIn(kPlusSigns, literal) != 0) {
                    TakeSign(literal);
                } else if (!(literal.size() == 1 && IsGroupUnit(literal[0]))) {
                    TakeSymbol(literal);
                }
            }
        }
        // Sign and symbol may share one literal, as the composer joins them. The positive literal
        // "+円" first gives the symbol "円", and this search then finds the sign "+". A literal
        // taken whole as the symbol is not searched.
        if (signedMode && literal != symbol_) {
            for (const std::u16string_view sign : SignsOf(mode_)) {
                if (literal.find(sign) != std::u16string::npos) {
                    TakeSign(sign);
                    break;
                }
            }
        }
    }

    void ReadEscaped(std::u16string_view c) {
        if (unitGrouping_ && IsGroupUnit(c[0])) {
            sep_ = 3;
            return;
        }
        if (c == u"円") {
            TakeSymbol(c);
            return;
        }
        if (SignMode()) {
            if (const size_t k = PositionIn(SignsOf(mode_), c); k != 0) {
                // When the positive section had a bracket symbol, a bracket here may belong to the
                // symbol or be the minus sign. In "!(!(0!)!)" the first "(" stands for the symbol
                // and the second, with the symbol already seen, becomes the sign.
                if (k >= 7 && result_.Text(FormatSetting::kSymbol) == u"( )" && !(symbol_ == u"( )" && c == u"(")) {
                    symbol_ = u"( )";
                } else {
                    TakeSign(c);
                }
                return;
            }
        }
        if (PairBrackets(c)) return;
        if (mode_ == NumberSectionMode::kOnly) {
            TakeSymbol(c);
        } else if (mode_ == NumberSectionMode::kPositive) {
            if (PositionIn(kPlusSigns, c) != 0) {
                TakeSign(c);
            } else {
                TakeSymbol(c);
            }
        }
    }

    // A bracket directive at i; false when it has no "]" (the section ends there).
    bool ReadDirective(size_t& i) {
        const size_t close = ClosingBracketPosition(text_.Text(), i);
        if (close >= text_.Size()) return false;
        const char16_t letter = text_.At(i + 1);
        if (letter == u'?') {
            // The fill is the unit after "[?;", read when the directive is long enough to have
            // one.
            if (i + 3 < close) fill_ = std::u16string(1, text_.At(i + 3));
        } else if (letter == u'C') {
            // Keeps the start within the directive: "[C]" has no text after the letter and gives
            // an empty name, which reads as colour 0.
            const size_t from = std::min(i + 3, close);
            colour_ = ColorFromName(text_.Text().substr(from, close - from));
        } else if (letter == u'V') {
            unitGrouping_ = true;
        }
        i = close;
        return true;
    }

    void ReadDigit(char16_t c) {
        // Digits after an exponent mark belong to the exponent, so "0.00E+00" counts one integer
        // place and two decimals.
        if (group_ != 3) {
            if (pointSeen_) {
                ++decimals_;
            } else {
                ++intDigits_;
                if (c != u'#') ++shownDigits_;
                // The first "0" or "?" decides the fill unless a directive or "*" has already set
                // one. A "?" pads with spaces, the reverse of how the composer writes a space
                // fill.
                if (fill_.empty() && c == u'0') fill_ = u"0";
                if (fill_.empty() && c == u'?') fill_ = u" ";
                // A "0" place shows a digit for zero. A section with "#" places alone leaves this
                // at 0, which `Finish` turns into 1, the setting composed as ";#".
                if (c == u'0' && zero_ == 0) zero_ = 2;
            }
        }
        if (pendingCommas_ != 0) {
            sep_ = 2;
            pendingCommas_ = 0;
        }
        digitsSeen_ = true;
    }

    // Handles signs that stand bare in the section. In a zero section they choose the zero
    // setting; in the others the last one found is kept.
    void ReadSignChar(char16_t c) {
        if (mode_ == NumberSectionMode::kZero) {
            if (c == u'±') {
                zero_ = 3;
                signPos_ = DigitPos();
            } else if (c == u'-' || c == u'－') {
                zero_ = 4;
            }
            return;
        }
        sign_ = std::u16string(1, c);
        signPos_ = DigitPos();
    }

    void Finish() {
        if (group_ == 3) {
            // An exponent format keeps all its integer places. In "##0E+00" one of three is shown,
            // so the fill is none and the count 3, from which the composer builds "##0" again.
            if (shownDigits_ < intDigits_) fill_ = kNone;
        } else {
            group_ = 2;
            // Optional "#" places are not part of the fixed width: "#,##0" has four places but a
            // width of 1.
            intDigits_ = shownDigits_;
        }
        if (zero_ == 0) zero_ = 1;
        if (sign_ == u"(" || sign_ == u")") sign_ = u"( )";
        if (sign_.empty()) sign_ = kNone;
        // A single "0" is the ordinary pattern and not a fixed width, so it is stored with no fill
        // and no places. This must come after the width is settled above.
        if (fill_.empty() || (fill_ == u"0" && intDigits_ <= 1 && fillEnabled_)) {
            intDigits_ = 0;
            fill_ = kNone;
            fillEnabled_ = false;
        }
        if (symbol_.empty()) {
            symbol_ = kNone;
            symbolPos_ = 1;
        }
        // Commas still waiting had no digit after them, so they scale: one gives unit 3 and two
        // give 4, as in "0,,".
        if (pendingCommas_ == 1 || pendingCommas_ == 2) unit_ = pendingCommas_ + 2;
    }

    void StoreNumberSettings(std::u16string_view minus, std::u16string_view plus, int32_t colour) {
        result_.Set(FormatSetting::kType, 1);
        result_.Set(FormatSetting::kGroup, group_);
        result_.Set(FormatSetting::kDecPl, decimals_);
        result_.Set(FormatSetting::kMinus, std::u16string(minus));
        result_.Set(FormatSetting::kPlus, std::u16string(plus));
        result_.Set(FormatSetting::kSignPos, signPos_);
        // Zero reads like a positive number until a zero section stores something else.
        result_.Set(FormatSetting::kZero, 2);
        result_.Set(FormatSetting::kSep, sep_);
        result_.Set(FormatSetting::kUnit, unit_);
        result_.Set(FormatSetting::kFillChar, fill_);
        result_.Set(FormatSetting::kIntPl, intDigits_);
        result_.Set(FormatSetting::kEnableIntPl, fillEnabled_);
        result_.Set(FormatSetting::kSymbol, symbol_);
        result_.Set(FormatSetting::kSymbolPos, symbolPos_);
        result_.Set(FormatSetting::kColor, colour);
    }

    void Store() {
        switch (mode_) {
            // A lone section serves negative numbers too, so the minus is a plain "-" and the
            // section's own colour is the colour of negatives.
            case NumberSectionMode::kOnly: StoreNumberSettings(u"-", kNone, colour_); break;
            // The minus is left empty and the colour at -1 for the negative section to fill in.
            case NumberSectionMode::kPositive: StoreNumberSettings(u"", sign_, -1); break;
            case NumberSectionMode::kNegative:
                result_.Set(FormatSetting::kMinus, sign_);
                // A plus sign in the positive section has already fixed the position. Otherwise it
                // comes from here, and no sign or a bracket pair, which have no side, count as 1.
                if (result_.Text(FormatSetting::kPlus) == kNone) result_.Set(FormatSetting::kSignPos, sign_ == kNone || sign_ == u"( )" ? 1 : signPos_);
                result_.Set(FormatSetting::kColor, colour_);
                break;
            case NumberSectionMode::kZero:
                // The position of the zero sign matters just when neither earlier section had a
                // sign with a side.
                if (result_.Text(FormatSetting::kPlus) == kNone && (result_.Text(FormatSetting::kMinus) == kNone || result_.Text(FormatSetting::kMinus) == u"( )")) {
                    result_.Set(FormatSetting::kSignPos, signPos_);
                }
                result_.Set(FormatSetting::kZero, zero_);
                break;
        }
    }

    NumberSectionMode mode_;
    FormatCursor text_;
    DisplayFormat& result_;
    std::u16string symbol_;
    int32_t symbolPos_ = 0;
    std::u16string sign_;
    int32_t signPos_ = 1;
    std::u16string fill_;
    bool fillEnabled_ = true;
    int32_t sep_ = 1;
    int32_t unit_ = 1;
    // 0 until an exponent sets 3; `Finish` turns a remaining 0 into 2.
    int32_t group_ = 0;
    int32_t zero_ = 0;
    int32_t colour_ = -1;
    int32_t intDigits_ = 0;
    // The integer places other than "#"; compared with `intDigits_` to find optional places.
    int32_t shownDigits_ = 0;
    int32_t decimals_ = 0;
    int32_t pendingCommas_ = 0;
    bool digitsSeen_ = false;
    bool pointSeen_ = false;
    bool unitGrouping_ = false;
};

}  // namespace

// Sections of one format go into the same `result`, the positive one first: it writes the full set
// of settings, and the negative and zero ones read and change parts of it. The zero section comes
// last, as it looks at the stored minus.
void ParseNumberSection(NumberSectionMode mode, std::u16string_view section, DisplayFormat& result) {
    NumberSectionReader(mode, section, result).Read();
}

}  // namespace klib
