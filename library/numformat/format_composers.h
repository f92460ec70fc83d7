#pragma once
// The composers of one kind each (format_composer.h dispatches to them).

#include <string>

#include "library/numformat/format_settings.h"

namespace klib {

std::u16string ComposeNumberFormat(const FormatSettings& settings);
std::u16string ComposeDateFormat(const FormatSettings& settings);
std::u16string ComposeTimeFormat(const FormatSettings& settings);
std::u16string ComposeDateTimeFormat(const FormatSettings& settings);
std::u16string ComposeElapsedFormat(const FormatSettings& settings);
std::u16string ComposeAngleFormat(const FormatSettings& settings);

// The code style of a "NumType" (1 plain, 2 two digits, 3 upper case; 4 and 5 as 1), 0 for
// none; `directive` receives "[N;1]" or "[N;2]" for 4 and 5, else empty.
int32_t NumberCodeStyle(int32_t numType, std::u16string& directive);
// Hours, minutes and seconds codes of a style 1-3 ("h", "hh", "HH" ...); empty for style 0.
std::u16string HoursCode(int32_t style);
std::u16string MinutesCode(int32_t style);
std::u16string SecondsCode(int32_t style);

}  // namespace klib
