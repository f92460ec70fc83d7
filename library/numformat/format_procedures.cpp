/*
 * Connects the codec to macro calls: each procedure converts its first argument and puts the
 * outcome in `result`.
 */
#include "library/numformat/format_procedures.h"

#include "common/macro_string.h"
#include "library/frame/macro_text_value.h"
#include "library/numformat/format_array_value.h"
#include "library/numformat/format_composer.h"
#include "library/numformat/format_parser.h"

namespace klib {

void FormatArrayToStringProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The source only reads: the defaults go into the composer's settings, not into the array.
    const std::u16string format = ComposeFormatString(MacroArraySource(*args.GetItem(0)));
    // Cleared only after composing, so an error raised there leaves `result` as it was.
    result.Clear();
    SetTextValue(result, format);
}

void FormatStringToArrayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroString text;
    kelto::Dereferenced(*args.GetItem(0)).ToString(text);
    DisplayFormat format;
    const bool known = ParseFormatString(text.View(), format);
    result.Clear();
    // For an unknown string `result` stays the empty value, which a caller can tell from an array.
    if (known) StoreDisplayFormat(format, result);
}

}  // namespace klib
