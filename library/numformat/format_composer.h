#pragma once
// Display-format array to format string: the string the chart server and the spreadsheet side
// store, composed from the settings the number-format dialog edits.

#include <string>

#include "library/numformat/format_settings.h"

namespace klib {

// The format string of the source's settings (its defaults filled in); empty without "Type"
// or for a kind the codec does not compose. Conversion errors of the source's values, and
// counts of places beyond kMostFormatRepeats, raise the runtime's errors.
std::u16string ComposeFormatString(const FormatSettingSource& source);
std::u16string ComposeFormat(const FormatSettings& settings);

}  // namespace klib
