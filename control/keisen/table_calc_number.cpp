// Table calculation numbers: scanning number texts in half and full width, the 12-digit
// parser, the three rounding rules with their near comparison, and the result formatter.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "control/keisen/table_calc.h"

namespace vlk {

namespace {

constexpr uint8_t kWideLead = 0x81;
constexpr uint8_t kDigitLead = 0x82;
constexpr uint8_t kDigitZeroTrail = 0x4F;

// Ties one trail byte to a character class. Classes 0 to 9 are the digits themselves, and 10 to 14
// are the signs named by kPoint to kBlank. Two trails share class 12, so both are read as a minus,
// while EmitNumberChar writes just the one in kWideTrails.
struct WideNumberChar {
    uint8_t trail;
    int cls;
};
// Trail bytes after 0x81: point, comma, minus (and the long vowel mark), plus, blank.
constexpr WideNumberChar kWideNumberChars[] = {
    {0x44, 10}, {0x43, 11}, {0x7C, 12}, {0x5B, 12}, {0x7B, 13}, {0x40, 14},
};
// The order here and in kWideTrails must follow kPoint to kBlank, because both are indexed by
// class minus kPoint and the scanner turns a hit's index back into a class: '-' at index 2 gives
// 12.
constexpr char kHalfNumberChars[] = ".,-+ ";
constexpr uint8_t kWideTrails[] = {0x44, 0x43, 0x7C, 0x7B, 0x40};

constexpr int kPoint = 10;
constexpr int kComma = 11;
constexpr int kMinusSign = 12;
constexpr int kPlusSign = 13;
constexpr int kBlank = 14;

bool IsZeroOrDenormal(double x) {
    int c = std::fpclassify(x);
    return c == FP_ZERO || c == FP_SUBNORMAL;
}

int Sign(bool positive) { return positive ? 1 : -1; }

// The comparison of two normal numbers of the same sign and base-2 exponent: their fraction bits
// as four pieces, the lowest pieces deciding within 64 units.
int CompareFractions(double a, double b) {
    uint64_t fa = std::bit_cast<uint64_t>(a) & 0xFFFFFFFFFFFFFull;
    uint64_t fb = std::bit_cast<uint64_t>(b) & 0xFFFFFFFFFFFFFull;
    auto piece = [](uint64_t f, int i) { return static_cast<uint16_t>((f >> (16 * i)) & 0xFFFF); };
    // Finds the highest 16-bit piece that differs. Piece 3 holds just the top 4 of the 52 fraction
    // bits.
    int top = 3;
    while (top >= 0 && piece(fa, top) == piece(fb, top)) --top;
    if (top < 0) return 0;
    bool nearCandidate = true;
    // When a higher piece differs, the two can still be neighbours across a carry. That needs the
    // larger to lead by exactly 1 there, with the pieces between being 0 in the larger and 0xFFFF
    // in the smaller.
    if (top > 0) {
        uint64_t hi = piece(fa, top) > piece(fb, top) ? fa : fb;
        uint64_t lo = hi == fa ? fb : fa;
        nearCandidate = piece(hi, top) == piece(lo, top) + 1;
        for (int i = top - 1; nearCandidate && i > 0; --i)
            nearCandidate = piece(hi, i) == 0 && piece(lo, i) == 0xFFFF;
    }
    if (nearCandidate) {
        // The subtraction wraps in 16 bits, so a slightly smaller fa shows up near the top of the
        // range: 3 - 5 gives 0xFFFE. Hence the test at both ends.
        auto d = static_cast<uint16_t>(piece(fa, 0) - piece(fb, 0));
        if (d < 64 || d >= 0xFFC0) return 0;
    }
    // Compares the signed values rather than the fractions, which keeps the order right for two
    // negatives.
    return a > b ? 1 : -1;
}

// The digits of a finite non-negative value with the decimals asked for, without the point,
// and the number of them before the point. The value's exact decimal expansion is cut after the
// last decimal and rounded up when the rest is half a unit or more: a half goes away from zero.
std::string FixedDigits(double value, int decimals, int& pointPos) {
    // A double's decimal expansion ends within 1074 places and has at most 309 before the point.
    constexpr int kExactPlaces = 1074;
    std::array<char, 309 + 1 + kExactPlaces + 1> buffer{};
    const int written = std::snprintf(buffer.data(), buffer.size(), "%.*f", kExactPlaces, value);
    const std::string_view text(buffer.data(), static_cast<size_t>(std::clamp<int>(written, 0, buffer.size() - 1)));
    const size_t point = text.find('.');
    if (point == std::string_view::npos) return "0";
    // Stops one short of the printed places so that the digit after the last kept one, which
    // decides the rounding, always exists. Negative decimals count as 0.
    const auto places = static_cast<size_t>(std::clamp(decimals, 0, kExactPlaces - 1));
    std::string digits(text.substr(0, point));
    digits.append(text.substr(point + 1, places));
    pointPos = static_cast<int>(point);
    if (text[point + 1 + places] >= '5') {
        // Carries through trailing nines. 9.96 with one decimal is cut to "99" before a 6, turns
        // to "00" and then "100", and the point moves from 1 to 2, giving 10.0.
        size_t at = digits.size();
        while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
        if (at == 0) {
            digits.insert(0, 1, '1');
            ++pointPos;
        } else {
            ++digits[at - 1];
        }
    }
    return digits;
}

}  // namespace

// Returns the class of the character at the given offset, or -1 when it cannot be part of a
// number, and sets size to the bytes examined. The offset must lie inside the text. A lone last
// byte that is no half-width number character gives -1 without reading past the end.
int CTableCalc::ClassifyNumberChar(std::string_view text, size_t at, int& size) {
    auto c = static_cast<uint8_t>(text[at]);
    size = 1;
    if (c >= '0' && c <= '9') return c - '0';
    // strchr also matches the terminating NUL, so a zero byte has to be excluded.
    if (const char* hit = std::strchr(kHalfNumberChars, c); hit && c != 0)
        return kPoint + static_cast<int>(hit - kHalfNumberChars);
    if (at + 1 >= text.size()) return -1;
    auto t = static_cast<uint8_t>(text[at + 1]);
    size = 2;
    if (c == kDigitLead && t >= kDigitZeroTrail && t <= kDigitZeroTrail + 9) return t - kDigitZeroTrail;
    if (c == kWideLead)
        for (const auto& w : kWideNumberChars)
            if (w.trail == t) return w.cls;
    return -1;
}

void CTableCalc::EmitNumberChar(int cls, bool fullWidth, std::string& out) {
    if (cls < 0 || cls > kBlank) return;
    if (!fullWidth) {
        out += cls < kPoint ? static_cast<char>('0' + cls) : kHalfNumberChars[cls - kPoint];
        return;
    }
    if (cls < kPoint) {
        out += static_cast<char>(kDigitLead);
        out += static_cast<char>(kDigitZeroTrail + cls);
    } else {
        out += static_cast<char>(kWideLead);
        out += static_cast<char>(kWideTrails[cls - kPoint]);
    }
}

// Rewrites the leading number characters in the widths asked for and stops quietly at the first
// other character, so text with no number succeeds with an empty result. Returns 0 for a second
// point, or for a sign after something was written. pointPos is a byte offset into out, and sign
// is 0 for none, 1 for plus, 2 for minus.
int CTableCalc::ScanNumberText(std::string_view text, bool fullWidthDigits, bool fullWidthPoint, std::string& out,
                               int& pointPos, int& sign) {
    out.clear();
    pointPos = -1;
    sign = 0;
    bool minusWritten = false;
    size_t at = 0;
    while (at < text.size() && text[at] != '\0') {
        int size = 1;
        int cls = ClassifyNumberChar(text, at, size);
        if (cls < 0) break;
        at += static_cast<size_t>(size);
        if (cls < kPoint) {
            EmitNumberChar(cls, fullWidthDigits, out);
        } else if (cls == kPoint) {
            if (pointPos >= 0) return 0;
            // ".5" becomes "0.5", but "-.5" keeps its form because the minus is already in out.
            if (out.empty()) EmitNumberChar(0, fullWidthDigits, out);
            pointPos = static_cast<int>(out.size());
            EmitNumberChar(kPoint, fullWidthPoint, out);
        } else if (cls == kMinusSign) {
            if (!out.empty() || minusWritten) return 0;
            EmitNumberChar(kMinusSign, fullWidthDigits, out);
            minusWritten = true;
            sign = 2;
        } else if (cls == kPlusSign) {
            if (!out.empty()) return 0;
            sign = 1;
        }
        // Commas and blanks are dropped.
    }
    // Without a point, the position is the end of the text, so callers can take it as the end of
    // the integer part either way.
    if (pointPos < 0) pointPos = static_cast<int>(out.size());
    return 1;
}

// Cleans the text in place through ScanNumberText. A refused text becomes "0" and the result is
// false. Stripping shortens "1.50" to "1.5" and "1." to "1", but "1.00" just to "1.0".
bool CTableCalc::NormalizeNumberText(std::string& text, bool fullWidthDigits, bool grouping, bool fullWidthComma,
                                     bool strip) {
    std::string clean;
    int pointPos = 0;
    int sign = 0;
    if (!ScanNumberText(text, fullWidthDigits, fullWidthComma, clean, pointPos, sign)) {
        text = "0";
        return false;
    }
    const size_t digitSize = fullWidthDigits ? 2 : 1;
    const size_t pointSize = fullWidthComma ? 2 : 1;
    const auto point = static_cast<size_t>(pointPos);
    if (strip && clean.size() > point) {
        // One last 0 or the point, at or after the point, goes.
        size_t lastSize = clean.size() - point == pointSize ? pointSize : digitSize;
        int size = 1;
        int cls = ClassifyNumberChar(clean, clean.size() - lastSize, size);
        if (cls == 0 || cls == kPoint) clean.resize(clean.size() - lastSize);
    }
    if (grouping) {
        // The minus is skipped when grouping, so no comma can follow it: "-123456" becomes
        // "-123,456". Offsets advance by digitSize because a full-width digit takes two bytes.
        const size_t lead = sign == 2 ? digitSize : 0;
        const size_t intEnd = std::min(point, clean.size());
        std::string grouped(clean, 0, lead);
        for (size_t at = lead; at < intEnd; at += digitSize) {
            size_t fromPoint = (intEnd - at) / digitSize;  // 1 for the digit before the point
            if (at > lead && fromPoint % 3 == 0) EmitNumberChar(kComma, fullWidthComma, grouped);
            grouped.append(clean, at, digitSize);
        }
        grouped.append(clean, intEnd, std::string::npos);
        clean = std::move(grouped);
    }
    text = std::move(clean);
    return true;
}

// Normalizes to half width first, so one byte is one character and '-' and '.' can be looked up
// directly. Returns 0 with value 0 for a malformed text or more than kMaxDigits significant
// digits. A text with no digits succeeds with 0.
int CTableCalc::ParseNumber(std::string_view text, double& value) {
    value = 0;
    std::string clean(text);
    if (!NormalizeNumberText(clean, false, false, false, true)) return 0;
    bool negative = !clean.empty() && clean[0] == '-';
    size_t point = clean.find('.');
    if (point == std::string::npos) point = clean.size();
    long double sum = 0;
    int significant = 0;
    for (size_t at = negative ? 1 : 0; at < clean.size(); ++at) {
        if (clean[at] == '.') continue;
        int digit = clean[at] - '0';
        // Leading zeros, also those after the point, do not use up the digit limit: "0.0012"
        // counts two digits.
        if (significant == 0 && digit == 0) continue;
        ++significant;
        if (significant > kMaxDigits) return 0;
        if (at < point) {
            sum += digit * std::pow(10.0L, static_cast<long double>(point - at - 1));
        } else {
            long double place = digit;
            // Multiplies by 0.1 once per place after the point: in "0.25" the 2 is scaled once and
            // the 5 twice.
            for (size_t j = point; j < at; ++j) place *= 0.1L;
            sum += place;
        }
    }
    value = static_cast<double>(negative ? -sum : sum);
    return 1;
}

// Rounds the magnitude and puts the sign back, so halves go away from zero. Negative decimals
// round before the point: 1250 at -2 gives 1300.
double CTableCalc::RoundHalfUp(double value, int decimals) {
    double a = std::fabs(value);
    double p = std::pow(10.0, decimals);
    double r;
    if (decimals < 1) {
        r = std::floor(a * p + 0.5) / p;
    } else {
        // Scaling the fraction alone keeps a large whole part from using up the precision of the
        // product.
        double whole = 0;
        double fraction = std::modf(a, &whole);
        r = whole + std::floor(fraction * p + 0.5) / p;
    }
    // Catches a half that binary storage left just short. 1.005 at two decimals scales to slightly
    // under 0.5 and floors to 1.00, but 1.00 + 0.005 equals the value again, so it becomes 1.01.
    if (decimals < 15 && r + 0.5 * std::pow(10.0, -decimals) == a) r += std::pow(10.0, -decimals);
    return std::signbit(value) ? -r : r;
}

// Cuts the magnitude toward zero: -2.7 at 0 decimals gives -2.
double CTableCalc::RoundDown(double value, int decimals) {
    double a = std::fabs(value);
    double p = std::pow(10.0, decimals);
    double r;
    if (decimals < 1) {
        r = std::floor(a * p) / p;
    } else {
        double whole = 0;
        double fraction = std::modf(a, &whole);
        r = whole + std::floor(fraction * p) / p;
    }
    double unit = std::pow(10.0, -decimals);
    // Undoes a cut caused by a product just under a whole number: 0.29 * 100 comes out below 29
    // and floors to 0.28, yet 0.28 + 0.01 is near 0.29, so the unit is given back.
    if (decimals < 15 && CompareNear(r + unit, a) == 0) r += unit;
    return std::signbit(value) ? -r : r;
}

// Raises the magnitude to the next unit unless it is already whole in that unit: 1201 at -2
// decimals gives 1300.
double CTableCalc::RoundUp(double value, int decimals) {
    double a = std::fabs(value);
    double unit = std::pow(10.0, -decimals);
    double r;
    if (decimals < 1) {
        double q = a / unit;
        if (q != std::floor(q)) q = std::floor(q) + 1;
        r = q * unit;
    } else {
        double p = std::pow(10.0, decimals);
        double q = a * p;
        if (q != std::floor(q)) q = std::floor(q) + 1;
        r = q / p;
    }
    // The mirror of the step in RoundDown: 0.07 * 100 lands just above 7 and is raised to 0.08,
    // and as one unit less is near 0.07, the unit is taken off.
    if (decimals < 15 && CompareNear(r - unit, a) == 0) r -= unit;
    return std::signbit(value) ? -r : r;
}

// Gives -1, 0 or 1, with 0 also for values that differ just in their last bits. NaN equals NaN and
// sorts below everything else, and zeros and denormals count as one zero.
int CTableCalc::CompareNear(double a, double b) {
    if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
    if (std::isnan(b)) return 1;
    if (std::isinf(a) || std::isinf(b)) {
        if (a == b) return 0;
        return a > b ? 1 : -1;
    }
    bool aLow = IsZeroOrDenormal(a);
    bool bLow = IsZeroOrDenormal(b);
    if (aLow) return bLow ? 0 : Sign(!(b > 0));
    if (bLow) return Sign(a > 0);
    if ((a > 0) != (b > 0)) return Sign(a > 0);
    int ea = 0;
    int eb = 0;
    std::frexp(a, &ea);
    std::frexp(b, &eb);
    // The larger exponent means the larger magnitude, which reverses for negatives: -8 against -2
    // gives -1.
    if (ea != eb) return Sign((ea > eb) == (a > 0));
    return CompareFractions(a, b);
}

// Returns 1 with the text, or 0 with out empty when the value is not finite or needs too many
// digits. The sign is written first and the rest works on the magnitude. With a rounding outside 1
// to 3, FixedDigits alone rounds to the decimals.
int CTableCalc::FormatNumber(double value, int decimals, std::string& out, int rounding) {
    out.clear();
    if (!std::isfinite(value)) return 0;
    if (!(value >= 0)) {
        out += '-';
        value = -value;
    }
    switch (rounding) {
        case 1: value = RoundHalfUp(value, decimals); break;
        case 2: value = RoundDown(value, decimals); break;
        case 3: value = RoundUp(value, decimals); break;
        default: break;
    }
    if (!std::isfinite(value)) {  // rounding at many decimals can leave the range of doubles
        out.clear();
        return 0;
    }
    int pointPos = 0;
    std::string digits = FixedDigits(value, decimals, pointPos);
    const size_t first = digits.find_first_not_of('0');
    // A result of nothing but zeros adds a single 0, without decimals.
    if (first == std::string::npos) {
        out += '0';
        return 1;
    }
    digits.erase(0, first);
    // Where the point falls relative to the first nonzero digit. 0.05 at two decimals gives "005"
    // with the point at 1. Dropping two zeros leaves "5" and d = -1, so one 0 is put back after
    // "0.".
    const int d = pointPos - static_cast<int>(first);
    // Trailing zeros from the decimals count toward the limit; the leading zeros are already gone.
    if (static_cast<int>(digits.size()) > kMaxDigits) {
        out.clear();
        return 0;
    }
    if (d < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d), '0');
        out += digits;
    } else if (d < static_cast<int>(digits.size())) {
        if (d == 0) out += '0';
        out.append(digits, 0, static_cast<size_t>(d));
        out += '.';
        out.append(digits, static_cast<size_t>(d), std::string::npos);
    } else {
        out += digits;
    }
    return 1;
}

}  // namespace vlk
