// The number texts of list items.

#include <algorithm>
#include <string>
#include <string_view>

#include "control/html/html_reader.h"

namespace vlk {

namespace {

constexpr int32_t kDecimal = 12;
constexpr int32_t kLowerLetters = 13;
constexpr int32_t kUpperLetters = 14;
constexpr int32_t kLowerRoman = 15;
constexpr int32_t kUpperRoman = 16;
constexpr int32_t kFirstBullet = 17;
constexpr int32_t kLastBullet = 19;
// The Roman tables below reach 999, so from here on Roman numbers are written in decimal.
constexpr int32_t kFirstDecimalOnly = 1000;

constexpr std::u16string_view kBullet = u"・";

constexpr std::u16string_view kRomanUnits[] = {u"", u"I", u"II", u"III", u"IV", u"V", u"VI", u"VII", u"VIII", u"IX"};
constexpr std::u16string_view kRomanTens[] = {u"", u"X", u"XX", u"XXX", u"XL", u"L", u"LX", u"LXX", u"LXXX", u"XC"};
constexpr std::u16string_view kRomanHundreds[] = {u"", u"C", u"CC", u"CCC", u"CD", u"D", u"DC", u"DCC", u"DCCC", u"CM"};

std::u16string Decimal(int32_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// Bijective base 26: 1 a, 26 z, 27 aa.
std::u16string Letters(int32_t number, char16_t first) {
    std::u16string letters;
    // Takes the last letter first, hence the reversal afterwards. n - 1 shifts 1..26 to 0..25
    // because there is no zero digit: 28 gives 'b' and leaves 1, which gives 'a', so the text is
    // "ab".
    for (int64_t n = number; n > 0 && letters.size() < CHtmlReader::kMaxListLetters; n = (n - 1) / 26) {
        letters.push_back(static_cast<char16_t>(first + (n - 1) % 26));
    }
    std::reverse(letters.begin(), letters.end());
    return letters;
}

// Expects number to be at least 1, as ListNumberText ensures, since its digits index the tables.
// 444 joins CD, XL and IV, and the empty text at index 0 skips a zero digit: 105 is CV.
std::u16string Roman(int32_t number, bool lower) {
    if (number >= kFirstDecimalOnly) return Decimal(number);
    std::u16string roman(kRomanHundreds[number / 100]);
    roman += kRomanTens[number / 10 % 10];
    roman += kRomanUnits[number % 10];
    if (lower) {
        for (char16_t& unit : roman) unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    return roman;
}

}  // namespace

// Bullets ignore the number and get no full stop; an unknown kind gives an empty text, also
// without one. Kind 15 with number 4 gives "iv.", and with number 0 it gives "0.".
std::u16string CHtmlReader::ListNumberText(int32_t kind, int32_t number) {
    if (kind >= kFirstBullet && kind <= kLastBullet) return std::u16string(kBullet);
    std::u16string text;
    switch (kind) {
        case kDecimal: text = Decimal(number); break;
        case kLowerLetters:
        case kUpperLetters:
            // A number below 1 has no letters: it is written in decimal.
            text = number > 0 ? Letters(number, kind == kLowerLetters ? u'a' : u'A') : Decimal(number);
            break;
        case kLowerRoman:
        case kUpperRoman: text = number > 0 ? Roman(number, kind == kLowerRoman) : Decimal(number); break;
        default: return {};
    }
    text.push_back(u'.');
    return text;
}

}  // namespace vlk
