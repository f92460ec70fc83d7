#pragma once
// The runtime's date and time values (type codes 10 and 11) as 32-bit words: a date packs the
// day (bits 0-7), the month (8-15) and the year (16-31); a time packs the hundredths (0-7) and
// the second, minute and hour (8-15, 16-23, 24-31), each of these three counted from 1. A value
// outside those fields packs as 0 and leaves the runtime's conversion status at 8 (date) or 9
// (time), which stays until it is reset.

#include <cstdint>

namespace kelto::runtime {

inline constexpr int32_t kConversionOk = 0;
inline constexpr int32_t kBadDateStatus = 8;
inline constexpr int32_t kBadTimeStatus = 9;

int32_t ConversionStatus();
void ResetConversionStatus();

// month 0-12, day 0-31, year 0-9999.
uint32_t PackDate(int32_t year, int32_t month, int32_t day);
// hour 0-23, minute and second 0-59, hundredths 0-99: the stored clock values, packed from 1.
uint32_t PackTime(int32_t hour, int32_t minute, int32_t second, int32_t hundredths);

}  // namespace kelto::runtime
