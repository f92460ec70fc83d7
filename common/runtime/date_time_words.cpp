/*
 * Packs date and time fields into 32-bit words and records range failures in one status shared by
 * both functions. A successful call leaves the status alone, so callers reset it before a series
 * of calls and read it afterwards; a later failure overwrites an earlier one.
 */
#include "common/runtime/date_time_words.h"

namespace kelto::runtime {

namespace {

// Runtime state of the one thread that calls the library.
int32_t conversionStatus = kConversionOk;

constexpr int32_t kMaxYear = 9999;
constexpr int32_t kMaxMonth = 12;
constexpr int32_t kMaxDay = 31;
// Packed from 1: the hour field reaches 24, the minute and second fields 60.
constexpr int32_t kMaxHourField = 24;
constexpr int32_t kMaxMinuteField = 60;
constexpr int32_t kMaxHundredths = 99;

bool Within(int32_t value, int32_t high) { return value >= 0 && value <= high; }

}  // namespace

int32_t ConversionStatus() { return conversionStatus; }

void ResetConversionStatus() { conversionStatus = kConversionOk; }

uint32_t PackDate(int32_t year, int32_t month, int32_t day) {
    // Each field is checked by itself, so 31 February passes. Zeros pass too and pack as 0, which
    // the status tells apart from a failure.
    if (!Within(year, kMaxYear) || !Within(month, kMaxMonth) || !Within(day, kMaxDay)) {
        conversionStatus = kBadDateStatus;
        return 0;
    }
    return static_cast<uint32_t>(day) | static_cast<uint32_t>(month) << 8 | static_cast<uint32_t>(year) << 16;
}

uint32_t PackTime(int32_t hour, int32_t minute, int32_t second, int32_t hundredths) {
    const int32_t hourField = hour + 1;
    const int32_t minuteField = minute + 1;
    const int32_t secondField = second + 1;
    if (!Within(hourField, kMaxHourField) || !Within(minuteField, kMaxMinuteField) ||
        !Within(secondField, kMaxMinuteField) || !Within(hundredths, kMaxHundredths)) {
        conversionStatus = kBadTimeStatus;
        return 0;
    }
    // 13:45:30.25 has the fields 14, 46, 31 and 25 and packs as 0x0E2E1F19.
    return static_cast<uint32_t>(hundredths) | static_cast<uint32_t>(secondField) << 8 |
           static_cast<uint32_t>(minuteField) << 16 | static_cast<uint32_t>(hourField) << 24;
}

}  // namespace kelto::runtime
