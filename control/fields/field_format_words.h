#pragma once
// The format words that date and time fields keep in their data: the members of a date or time
// format packed into bit fields. A member too wide for its field keeps its low bits.
//
// Date: format word bits 0-3 Format, 4-5 YearType, 6 WaRekiType, 7-8 MonthType, 9-11
// PunctualMarkType, 12 PunctualMarkSize, 13-15 NumeralType; size word bit 0 NumeralSize.
// Time: format word bits 0-2 Format, 3-5 PunctualMarkType, 6 PunctualMarkSize, 7-9
// NumeralType, 10 NumeralSize, 12-14 MaxDigit.

#include <cstdint>

#include "control/fields/date_formatter.h"
#include "control/fields/time_formatter.h"

namespace vlk {

struct DateFormatWords {
    uint16_t format = 0;
    uint16_t size = 0;

    friend bool operator==(const DateFormatWords&, const DateFormatWords&) = default;
};

DateFormat DateFormatFromWords(const DateFormatWords& words);
DateFormatWords DateFormatToWords(const DateFormat& format);

TimeFormat TimeFormatFromWord(uint16_t word);
uint16_t TimeFormatToWord(const TimeFormat& format);

}  // namespace vlk
