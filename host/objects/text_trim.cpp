/*
 * Cuts ASCII and U+3000 spaces from both ends of a text, leaving tabs, line breaks and inner
 * spaces.
 */
#include <string>
#include <string_view>

#include "host/objects/host_macros.h"
#include "host/objects/host_value.h"

namespace khost {

void Trim(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    constexpr std::u16string_view kSpaces = u" \u3000";
    const std::u16string text = ArgumentText(args, 0);
    const size_t first = text.find_first_not_of(kSpaces);
    // A text of spaces alone must be caught here, as substr throws when given npos.
    const std::u16string trimmed = first == std::u16string::npos ? std::u16string() : text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
    SetResultText(result, trimmed);
}

}  // namespace khost
