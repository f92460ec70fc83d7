// The numeral, date and time formatters over untrusted format words and value texts. The input:
//   byte 0: the formatter (value mod 3: numeral, date, time); bit 2 asks for the date's
//           year-month-day parse order; bit 3 builds a date or time again in a custom layout
//           whose element codes are members 6 to 9;
//   bytes 1-20: ten 16-bit little-endian format members, in the order of the formatter's format
//           record (a date takes the first eight, a time the first six);
//   the rest: the value text as little-endian UTF-16 units (a last odd byte is dropped).
// Whatever the input, the text is built within its bounds, the same input builds the same text,
// and a parsed date or time holds only values its parser allows.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/fields/date_formatter.h"
#include "control/fields/field_format_words.h"
#include "control/fields/numeral_formatter.h"
#include "control/fields/time_formatter.h"

namespace vlk {
namespace {

constexpr size_t kMemberCount = 10;
constexpr size_t kHeaderBytes = 1 + kMemberCount * 2;
constexpr uint8_t kYearMonthDayOrder = 0x4;
constexpr uint8_t kCustomLayout = 0x8;


void CheckText(const std::u16string& text) {
    if (text.size() > kMaxFormattedUnits) std::abort();
}

template <typename Formatter>
void CheckCustomLayout(Formatter& formatter, const std::array<uint16_t, kMemberCount>& m) {
    formatter.SetLayout({{m[6], u"/"}, {m[7], u" "}, {m[8], {}}, {m[9], u"."}});
    CheckText(formatter.GetText());
}

void FuzzNumeral(const std::array<uint16_t, kMemberCount>& m, std::u16string_view text) {
    const NumeralFormat format{m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9]};
    CNumeralFormatter formatter;
    const std::u16string built = formatter.FormatText(format, text);
    CheckText(built);
    if (FormatNumeral(format, text) != built) std::abort();
}

void FuzzDate(const std::array<uint16_t, kMemberCount>& m, std::u16string_view text, bool yearMonthDay,
              bool customLayout) {
    const DateFormat format{m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7]};
    CDateFormatter formatter;
    formatter.SetParseOrder(yearMonthDay ? DateParseOrder::kYearMonthDay : DateParseOrder::kByFormat);
    CheckText(formatter.FormatText(format, text));
    if (formatter.GetYear() < 0 || formatter.GetYear() > 9999 || formatter.GetMonth() < 0 ||
        formatter.GetMonth() > 12 || formatter.GetDay() < 0 || formatter.GetDay() > 31) {
        std::abort();
    }
    if (customLayout) CheckCustomLayout(formatter, m);
    // The format as a field keeps it builds a text too; so do values the parser never gives.
    const DateFormat kept = DateFormatFromWords(DateFormatToWords(format));
    if (DateFormatToWords(kept) != DateFormatToWords(format)) std::abort();
    CheckText(FormatDate(kept, static_cast<int16_t>(m[8]), static_cast<int16_t>(m[9]), static_cast<int16_t>(m[0])));
}

void FuzzTime(const std::array<uint16_t, kMemberCount>& m, std::u16string_view text, bool customLayout) {
    const TimeFormat format{m[0], m[1], m[2], m[3], m[4], m[5]};
    CTimeFormatter formatter;
    CheckText(formatter.FormatText(format, text));
    for (const int32_t value : {formatter.GetHour(), formatter.GetMinute(), formatter.GetSecond()}) {
        if (value < 0 || value > 999999) std::abort();
    }
    if (customLayout) CheckCustomLayout(formatter, m);
    const TimeFormat kept = TimeFormatFromWord(TimeFormatToWord(format));
    if (TimeFormatToWord(kept) != TimeFormatToWord(format)) std::abort();
    CheckText(FormatTime(kept, static_cast<int16_t>(m[6]), static_cast<int16_t>(m[7]), static_cast<int16_t>(m[8])));
}

}  // namespace
}  // namespace vlk

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < vlk::kHeaderBytes) return 0;
    std::array<uint16_t, vlk::kMemberCount> members{};
    for (size_t i = 0; i < members.size(); ++i) {
        members[i] = static_cast<uint16_t>(data[1 + i * 2] | data[2 + i * 2] << 8);
    }
    std::u16string text;
    for (size_t at = vlk::kHeaderBytes; at + 1 < size; at += 2) {
        text.push_back(static_cast<char16_t>(data[at] | data[at + 1] << 8));
    }
    switch (data[0] % 3) {
        case 0: vlk::FuzzNumeral(members, text); break;
        case 1:
            vlk::FuzzDate(members, text, (data[0] & vlk::kYearMonthDayOrder) != 0, (data[0] & vlk::kCustomLayout) != 0);
            break;
        default: vlk::FuzzTime(members, text, (data[0] & vlk::kCustomLayout) != 0); break;
    }
    return 0;
}
