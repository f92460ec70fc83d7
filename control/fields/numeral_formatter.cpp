/*
 * Writes a number as text in two stages: a format becomes a row of elements and digit settings,
 * and a value or decimal string becomes two arrays with one digit per place. Build then walks the
 * elements and writes number, symbol and separator for each. The format has to come first, because
 * setting it resets the digits and fixes the number of places that parsing aligns to. Errors
 * gather as flags beside a result that can still be written, and SetFormat clears them.
 */
#include "control/fields/numeral_formatter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vlk {
namespace {

// Element codes: the low four bits write the number, bits 4-7 a symbol.
constexpr uint16_t kNumberElement = 0x1;
constexpr uint16_t Symbol(uint16_t index) {
    return static_cast<uint16_t>(index << 4);
}
constexpr uint16_t kYen = Symbol(1);              // "円"
constexpr uint16_t kKin = Symbol(2);              // "金"
constexpr uint16_t kIchiKin = Symbol(3);          // "一金"
constexpr uint16_t kYenNari = Symbol(4);          // "円也"
constexpr uint16_t kYenSign = Symbol(5);
constexpr uint16_t kAsteriskSymbol = Symbol(6);
constexpr uint16_t kDollarSign = Symbol(7);
constexpr uint16_t kPercentSign = Symbol(8);

// The symbols by index (1-8), half- and full-width.
constexpr std::array<std::u16string_view, 9> kHalfSymbols = {u"", u"円", u"金", u"一金", u"円也", u"\\", u"*", u"$", u"%"};
// Order and length have to match kHalfSymbols, since Build checks an index against that table
// alone and then reads either one.
constexpr std::array<std::u16string_view, 9> kFullSymbols = {u"", u"円", u"金", u"一金", u"円也", u"￥", u"＊", u"＄", u"％"};

constexpr uint16_t kMaxFormat = 6;
constexpr int32_t kMaxIntegerRead = 29;

// The value of an ASCII or full-width digit, -1 for anything else.
int32_t DigitValue(char16_t unit) {
    // Both digit ranges are contiguous, so subtracting the zero gives the value: u'７' - u'０' is 7.
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'０' && unit <= u'９') return unit - u'０';
    return -1;
}

}  // namespace

CNumeralFormatter::CNumeralFormatter() {
    Reset();
}

void CNumeralFormatter::Reset() {
    digits_ = DigitSettings{};
    SetElements({{kNumberElement, {}}});
    negative_ = false;
    integerCount_ = 1;
    decimalCount_ = 0;
    integerDigits_.fill(0);
    decimalDigits_.fill(0);
}

void CNumeralFormatter::SetFormat(const NumeralFormat& format) {
    ClearError();
    Reset();
    switch (format.Format) {
        case 0: break;
        case 1: SetElements({{kNumberElement, {}}, {kYen, {}}}); break;
        case 2: SetElements({{kKin, {}}, {kNumberElement, {}}, {kYen, {}}}); break;
        case 3: SetElements({{kIchiKin, {}}, {kNumberElement, {}}, {kYenNari, {}}}); break;
        case 4: SetElements({{kYenSign, {}}, {kNumberElement, {}}, {kAsteriskSymbol, {}}}); break;
        case 5: SetElements({{kDollarSign, {}}, {kNumberElement, {}}}); break;
        case kMaxFormat: SetElements({{kNumberElement, {}}, {kPercentSign, {}}}); break;
        // Returns before any other member of the format is read, so the state from Reset stands:
        // one integer place and no decimals. Parsing "123." next then keeps just the 3.
        default: AddError(format_error::kBadFormat); return;
    }
    switch (format.NumeralType) {
        case 0: break;
        case 1: digits_.fullWidth = true; break;
        case 2: digits_.style = DigitStyle::kKanji; break;
        case 3: digits_.style = DigitStyle::kKanji; digits_.units = true; break;
        case 4: digits_.style = DigitStyle::kDaiji; digits_.units = true; break;
        default: AddError(format_error::kBadFormat); break;
    }
    if (digits_.style != DigitStyle::kArabic) digits_.fullWidth = true;
    digits_.comma = format.CommaInsertion != 0;
    digits_.fullWidthComma = format.CommaPeriodSize != 0;
    digits_.fullWidthSymbols = format.SymbolSize != 0;
    digits_.positiveSign = format.PositiveSign != 0;
    digits_.negativeSign = format.NativeSign == 1   ? NegativeSign::kTriangle
                           : format.NativeSign == 2 ? NegativeSign::kMinus
                                                    : NegativeSign::kNone;
    digits_.fill = format.ZeroSuppress == 0   ? DigitFill::kBlank
                   : format.ZeroSuppress == 1 ? DigitFill::kZero
                   : format.ZeroSuppress == 2 ? DigitFill::kAsterisk
                                              : DigitFill::kNone;
    constexpr int32_t kMax = static_cast<int32_t>(kMaxNumberDigits);
    integerCount_ = format.IntegerDigit;
    // The digit arrays hold kMaxNumberDigits entries and Build reads as many as the counts say, so
    // both counts are capped here. The format's members are unsigned, so no lower bound is needed;
    // 0 places is allowed.
    if (integerCount_ > kMax) {
        AddError(format_error::kDigitCount);
        integerCount_ = kMax;
    }
    decimalCount_ = format.DecimalDigit;
    if (decimalCount_ > kMax) {
        AddError(format_error::kBadFormat | format_error::kDigitCount);
        decimalCount_ = kMax;
    }
}

// Sets its own place counts, so the format's IntegerDigit and DecimalDigit no longer apply;
// calling SetFormat afterwards would wipe the value.
void CNumeralFormatter::SetValue(double value) {
    integerDigits_.fill(0);
    decimalDigits_.fill(0);
    decimalCount_ = 0;
    if (!std::isfinite(value)) {
        AddError(format_error::kDigitCount);
        value = 0;
    }
    negative_ = value < 0;
    // The largest double has 309 integer digits.
    char buffer[320];
    // Truncating first keeps %.0f from rounding: 2.7 gives "2", not "3". The absolute value keeps
    // a minus sign out of the buffer, whose characters are all turned into digits below.
    const int written = std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(std::fabs(value)));
    const std::string_view all(buffer, static_cast<size_t>(std::clamp(written, 0, static_cast<int>(sizeof buffer) - 1)));
    std::string_view kept = all;
    if (kept.size() > kMaxNumberDigits) {
        AddError(format_error::kDigitCount);
        kept = kept.substr(kept.size() - kMaxNumberDigits);
    }
    integerCount_ = static_cast<int32_t>(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) integerDigits_[i] = static_cast<uint8_t>(kept[i] - '0');
}

void CNumeralFormatter::ParseNumber(std::u16string_view text) {
    integerDigits_.fill(0);
    decimalDigits_.fill(0);
    negative_ = false;
    if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
        negative_ = text.front() == u'-';
        text.remove_prefix(1);
    }
    // Digits are collected first because their places depend on how many there are, known only
    // when the run ends.
    std::array<uint8_t, kMaxIntegerRead> read{};
    size_t count = 0;
    bool tooMany = false;
    for (; !text.empty() && DigitValue(text.front()) >= 0; text.remove_prefix(1)) {
        if (count == read.size()) {
            tooMany = true;
            break;
        }
        read[count++] = static_cast<uint8_t>(DigitValue(text.front()));
    }
    const size_t places = static_cast<size_t>(integerCount_);
    // Aligns the last digit read with the last place. With 4 places "12." becomes 0, 0, 1, 2; with
    // 2 places "12345." keeps 4, 5; with 0 places nothing is copied.
    for (size_t k = 0; k < std::min(count, places); ++k) integerDigits_[places - 1 - k] = read[count - 1 - k];
    if (tooMany) {
        AddError(format_error::kDigitCount);
        return;
    }
    // The point is required even for a whole number: "12" keeps its integer digits but sets
    // kBadFormat.
    if (text.empty() || text.front() != u'.') {
        AddError(format_error::kBadFormat);
        return;
    }
    text.remove_prefix(1);
    size_t decimals = 0;
    // Decimals align from the left and are not rounded: with two decimal places "1.239" shows 23,
    // and "1.5" shows 50 thanks to the zeros filled in above.
    for (; decimals < kMaxNumberDigits && !text.empty() && DigitValue(text.front()) >= 0; text.remove_prefix(1)) {
        decimalDigits_[decimals++] = static_cast<uint8_t>(DigitValue(text.front()));
    }
    if (decimals == kMaxNumberDigits) AddError(format_error::kBadFormat | format_error::kDigitCount);
}

void CNumeralFormatter::Build() {
    ClearText();
    for (const Element& element : Elements()) {
        if ((element.code & 0xF) != 0) {
            WriteDigits(std::span<const uint8_t>(integerDigits_.data(), static_cast<size_t>(integerCount_)), negative_);
            if (decimalCount_ > 0) {
                Append(DecimalPoint());
                for (int32_t i = 0; i < decimalCount_; ++i) Append(DigitGlyph(decimalDigits_[static_cast<size_t>(i)]));
            }
        }
        // Four bits can hold an index up to 15 but the table ends at 8, so the index is checked; 0
        // means no symbol.
        const size_t symbol = (element.code >> 4) & 0xF;
        if (symbol != 0 && symbol < kHalfSymbols.size()) {
            Append(digits_.fullWidthSymbols ? kFullSymbols[symbol] : kHalfSymbols[symbol]);
        }
        Append(element.separator);
    }
}

const std::u16string& CNumeralFormatter::GetText() {
    Build();
    return Text();
}

const std::u16string& CNumeralFormatter::FormatText(const NumeralFormat& format, std::u16string_view text) {
    SetFormat(format);
    ParseNumber(text);
    return GetText();
}

// Returns a copy of the text, as the formatter and its error flags end with the call.
std::u16string FormatNumeral(const NumeralFormat& format, std::u16string_view number) {
    CNumeralFormatter formatter;
    return formatter.FormatText(format, number);
}

}  // namespace vlk
