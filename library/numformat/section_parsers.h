#pragma once
// The readers of one section each, filling the display-format array (format_parser.h puts them
// together).

#include <string_view>

#include "library/numformat/display_format.h"

namespace klib {

// Which section of a number format is read.
enum class NumberSectionMode {
    kOnly,      // a format of one section
    kPositive,
    kNegative,
    kZero,
};

void ParseNumberSection(NumberSectionMode mode, std::u16string_view section, DisplayFormat& result);
// These replace whatever the result held.
void ParseDateTimeSection(std::u16string_view section, DisplayFormat& result);
void ParseElapsedAngleSection(std::u16string_view section, DisplayFormat& result);
void ParseNamedSection(std::u16string_view section, DisplayFormat& result);

}  // namespace klib
