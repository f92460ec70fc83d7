// Any text converted by any flags (the first four bytes, little-endian; the rest UTF-16
// little-endian units). A refusal leaves the result empty; the digit conversions keep the
// length; full width never lengthens, half width at most doubles.
#include <cstdint>
#include <string>

#include "control/convert/numeral_conversion.h"
#include "fuzz/common/fuzz_check.h"

namespace {

using namespace vlk;

using kelto::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint32_t flags = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                           static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    std::u16string text;
    for (size_t at = 4; at + 1 < size; at += 2) text.push_back(static_cast<char16_t>(data[at + 1] << 8 | data[at]));

    for (const uint32_t tried : {flags, numeral_flags::kVerticalFullWidth, numeral_flags::kVerticalNumerals}) {
        std::u16string result = u"x";
        const int32_t code = ConvertNumerals(text, result, tried);
        Check(code == kNumeralsDone || code == kNumeralsContradictory);
        if (code != kNumeralsDone) {
            Check(result.empty());
        } else if ((tried & numeral_flags::kToFullWidth) != 0) {
            Check(result.size() <= text.size());
        } else if ((tried & numeral_flags::kToHalfWidth) != 0) {
            Check(result.size() <= 2 * text.size());
        } else {
            Check(result.size() == text.size());
        }
    }
    return 0;
}
