#pragma once
// Format string to display-format array: reads the strings the composer writes and those typed
// by hand in the same language (full-width signs, colour names, unquoted characters); what no
// rule names is skipped. The reader never looks past the string.

#include <string_view>

#include "library/numformat/display_format.h"

namespace klib {

// `result` (cleared first) becomes the display-format array of the string; false, with it
// empty, when the string is of no known kind (a text format, an empty string, or a quoted text
// or bracket directive left open).
[[nodiscard]] bool ParseFormatString(std::u16string_view format, DisplayFormat& result);

}  // namespace klib
