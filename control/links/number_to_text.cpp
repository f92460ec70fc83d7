#include "control/links/number_to_text.h"

#include "control/links/number_style.h"

#include <limits>

namespace vlk {

namespace {

constexpr std::u16string_view kOneMark = u"=";
constexpr std::u16string_view kTwoMarks = u"==";

// Digits 0 .. 9 and the characters of tens, hundreds, thousands and ten-thousands.
struct CountedNumerals {
    std::u16string_view digits;
    std::u16string_view positions;
};
constexpr CountedNumerals kKanjiNumerals{u"〇一二三四五六七八九", u"十百千万"};
constexpr CountedNumerals kDaijiNumerals{u"〇壱弐参四五六七八九", u"拾百千萬"};

// Roman numerals 1 .. 10 as substrings of one letter string; 11 .. 20 put "x" before them.
constexpr std::u16string_view kLowerRomanLetters = u"iiiviiix";
constexpr std::u16string_view kUpperRomanLetters = u"IIIVIIIX";
constexpr uint8_t kRomanOffsets[10] = {0, 0, 0, 2, 3, 3, 3, 3, 6, 7};
constexpr uint8_t kRomanLengths[10] = {1, 2, 3, 2, 1, 2, 3, 4, 2, 1};
constexpr size_t kRomanTenOffset = 7;

// ｲ at 25 and ｴ at 43 stand in for the two iroha kana that half-width katakana lacks.
constexpr std::u16string_view kIroha = u"ｲﾛﾊﾆﾎﾍﾄﾁﾘﾇﾙｦﾜｶﾖﾀﾚｿﾂﾈﾅﾗﾑｳｲﾉｵｸﾔﾏｹﾌｺｴﾃｱｻｷﾕﾒﾐｼｴﾋﾓｾｽﾝ";
static_assert(kIroha.size() == 48);

constexpr char16_t kFullWidthZero = u'０';
constexpr char16_t kFirstCircled = u'①';
constexpr char16_t kFirstRomanCharacter = u'Ⅰ';
constexpr char16_t kRomanCharacterTen = u'Ⅹ';
constexpr char16_t kKanaBeforeFirst = 0xFF70;  // value n is the unit 0xFF70 + n: ｱ .. ﾝ

bool NumberInRange(int value, int low, int high) {
    return value >= low && value <= high;
}

std::u16string SingleUnit(int unit) {
    return std::u16string(1, static_cast<char16_t>(unit));
}

// value >= 0 in decimal digits counted from zero, so inner zeros are kept.
std::u16string DecimalText(int value, char16_t zero) {
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(zero + value % 10));
        value /= 10;
    } while (value != 0);
    return text;
}

// value >= 0 in kanji-style numerals: zero digits are silent, and the digit one is left out
// before a position character (10 is 十, 1001 is 千一, 12345 is 万二千三百四十五).
std::u16string CountedText(int value, const CountedNumerals& numerals) {
    if (value == 0) {
        return std::u16string(1, numerals.digits[0]);
    }
    std::u16string text;
    int divisor = 10000;
    for (int position = 4; position >= 0; --position, divisor /= 10) {
        int digit = value / divisor % 10;
        if (digit == 0) {
            continue;
        }
        if (digit != 1 || position == 0) {
            text += numerals.digits[digit];
        }
        if (position > 0) {
            text += numerals.positions[position - 1];
        }
    }
    return text;
}

std::u16string CountedNumber(int value, int limit, const CountedNumerals& numerals) {
    if (!NumberInRange(value, 0, limit)) {
        return std::u16string(kTwoMarks);
    }
    return CountedText(value, numerals);
}

// value in 1 .. 20 with the roman numeral characters: Ⅹ or ⅩⅩ, then Ⅰ .. Ⅸ.
std::u16string RomanCharacterText(int value) {
    std::u16string text(value / 10, kRomanCharacterTen);
    if (value % 10 != 0) {
        text += static_cast<char16_t>(kFirstRomanCharacter + value % 10 - 1);
    }
    return text;
}

// value in 1 .. 20 in roman letters taken from letters ("iiiviiix" or "IIIVIIIX").
std::u16string RomanLetterText(int value, std::u16string_view letters) {
    std::u16string text;
    if (value > 10) {
        text += letters[kRomanTenOffset];
        value -= 10;
    }
    text += letters.substr(kRomanOffsets[value - 1], kRomanLengths[value - 1]);
    return text;
}

std::u16string RomanLetterNumber(int value, std::u16string_view letters, char16_t zero) {
    if (value == 0) {
        return std::u16string(1, zero);
    }
    if (!NumberInRange(value, 1, 20)) {
        return std::u16string(kTwoMarks);
    }
    return RomanLetterText(value, letters);
}

}  // namespace

std::u16string FormatNumber(int16_t value, uint16_t style, int16_t limit) {
    namespace ns = number_style;
    const std::u16string oneMark(kOneMark);
    const std::u16string twoMarks(kTwoMarks);
    switch (style) {
    case ns::kArabic:
        return NumberInRange(value, 0, limit) ? DecimalText(value, u'0') : oneMark;
    case ns::kFullWidth:
        return NumberInRange(value, 0, limit) ? DecimalText(value, kFullWidthZero) : twoMarks;
    case ns::kKanji:
    case ns::kKanjiSecond:
        return CountedNumber(value, limit, kKanjiNumerals);
    case ns::kDaiji:
    case ns::kDaijiSecond:
        return FormatDaijiNumber(value, limit);
    case ns::kCircled:
        return NumberInRange(value, 1, 20) ? SingleUnit(kFirstCircled + value - 1) : twoMarks;
    case ns::kRomanCharacters:
        if (value == 0) {
            return SingleUnit(kFullWidthZero);
        }
        return NumberInRange(value, 1, 20) ? RomanCharacterText(value) : twoMarks;
    case ns::kLowerRoman:
        return RomanLetterNumber(value, kLowerRomanLetters, u'o');
    case ns::kUpperRoman:
        return RomanLetterNumber(value, kUpperRomanLetters, u'0');
    case ns::kLowerLetter:
        return NumberInRange(value, 1, 26) ? SingleUnit(u'a' + value - 1) : oneMark;
    case ns::kUpperLetter:
        return NumberInRange(value, 1, 26) ? SingleUnit(u'A' + value - 1) : oneMark;
    case ns::kKanaSyllabary:
        return NumberInRange(value, 1, 45) ? SingleUnit(kKanaBeforeFirst + value) : oneMark;
    case ns::kKanaIroha:
        return NumberInRange(value, 1, 48) ? SingleUnit(kIroha[value - 1]) : oneMark;
    default:
        return value < 0 ? twoMarks : std::u16string();
    }
}

std::u16string FormatDaijiNumber(int16_t value, int16_t limit) {
    return CountedNumber(value, limit, kDaijiNumerals);
}

int32_t ParseDecimalDigits(std::u16string_view text) {
    constexpr size_t kMaxDigits = 10;
    if (text.size() > kMaxDigits) {
        return -1;
    }
    int64_t value = 0;
    for (char16_t unit : text) {
        int digit = (unit >= u'0' && unit <= u'9') ? unit - u'0' : 0;
        value = value * 10 + digit;
    }
    return value > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(value);
}

}  // namespace vlk
