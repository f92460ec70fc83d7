// Any format string (the bytes after the first as UTF-16 units, unpaired surrogates included)
// set into a number-format edit text, digit groups allowed when the first byte is odd: a format
// that sets gives one underline flag per unit, no longer a text than the format, and its text
// reads back as a format that sets the same text and underlines whenever that reading is valid;
// the reading of any text with any underlines never grows past twice the text. Anything else
// aborts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/commands/attributed_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool allowGroup = (data[0] & 1) != 0;
    std::u16string format((size - 1) / 2, u'\0');
    std::memcpy(format.data(), data + 1, format.size() * 2);

    // The same units read as a text, underlined where a unit's low bit is set.
    std::vector<bool> flags(format.size());
    for (size_t i = 0; i < format.size(); ++i) flags[i] = (format[i] & 1) != 0;
    const klib::FormatReading anyText = klib::FormatOfAttributedText(format, flags);
    if (anyText.format.size() > 2 * format.size()) std::abort();

    const std::optional<klib::AttributedText> shown = klib::AttributedTextOfFormat(format, allowGroup);
    if (!shown) return 0;
    if (format.empty() || shown->underlined.size() != shown->text.size() || shown->text.size() > format.size()) std::abort();
    const klib::FormatReading back = klib::FormatOfAttributedText(shown->text, shown->underlined);
    if (!back.valid) return 0;
    if (shown->text.empty()) return 0;
    const std::optional<klib::AttributedText> again = klib::AttributedTextOfFormat(back.format, true);
    if (!again || again->text != shown->text || again->underlined != shown->underlined) std::abort();
    return 0;
}
