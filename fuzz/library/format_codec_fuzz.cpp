// A format string (the input as UTF-16 little-endian, an odd last byte dropped) read into its
// display-format array and composed back. Whatever the string, reading ends with an array or
// none; the array composes to the same string whether read from the codec's form or from the
// macro array it is stored as, or both raise the runtime's overflow for a count of places no
// format has; and the composed string is read and composed again.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "library/numformat/format_array_value.h"
#include "library/numformat/format_composer.h"
#include "library/numformat/format_parser.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// The composed string, or none when composing raised the overflow error.
std::optional<std::u16string> Composed(const klib::FormatSettingSource& source) {
    try {
        return klib::ComposeFormatString(source);
    } catch (const kelto::CMacroException& error) {
        Check(error.GetError().code == kelto::MacroErrorCode::kOverflow);
        kelto::ResetMacroError();
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string format;
    for (size_t i = 0; i + 1 < size; i += 2) format += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    klib::DisplayFormat array;
    if (!klib::ParseFormatString(format, array)) {
        Check(array.Count() == 0);
        return 0;
    }
    kelto::CMacroValue stored;
    klib::StoreDisplayFormat(array, stored);
    const std::optional<std::u16string> direct = Composed(klib::DisplayFormatSource(array));
    Check(direct == Composed(klib::MacroArraySource(stored)));
    if (!direct) return 0;
    // An order outside the tables composes to a directive alone, which reads as no format.
    klib::DisplayFormat again;
    if (klib::ParseFormatString(*direct, again)) static_cast<void>(Composed(klib::DisplayFormatSource(again)));
    return 0;
}
