// XVLCONVERTSTRING over any text (the bytes as UTF-16 units, unpaired surrogates included) with
// a mode from the first four bytes: modes 1-5 keep the length and turn only digits into digits,
// and converting back gives the digits of the source table again; modes 6 and 7 give at most two
// units a unit, and the text itself without option bits; every other mode gives the empty
// text. No mode raises. Anything else aborts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/number_string_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    int32_t mode = 0;
    std::memcpy(&mode, data, sizeof mode);
    std::u16string text((size - 4) / 2, u'\0');
    std::memcpy(text.data(), data + 4, text.size() * 2);
    const int32_t conversion = mode & 0xFFFF;
    std::u16string converted;
    try {
        converted = klib::ConvertNumberString(text, mode);
    } catch (const kelto::CMacroException&) {
        std::abort();
    }
    if (conversion == 6 || conversion == 7) {
        if (converted.size() > 2 * text.size()) std::abort();
        if ((mode & ~0xFFFF) == 0 && converted != text) std::abort();
        return 0;
    }
    if (conversion < 1 || conversion > 5) {
        if (!converted.empty()) std::abort();
        return 0;
    }
    if (converted.size() != text.size()) std::abort();
    if (conversion <= 3) {
        // Kanji back to ASCII: every unit that changed is now an ASCII digit.
        const std::u16string back = klib::ConvertNumberString(converted, 4);
        for (size_t i = 0; i < text.size(); ++i) {
            if (converted[i] != text[i] && !(back[i] >= u'0' && back[i] <= u'9')) std::abort();
        }
    }
    return 0;
}
