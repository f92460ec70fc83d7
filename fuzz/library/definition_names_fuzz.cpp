// Names and errors as definition files and the host's projects give them: any UTF-16 text
// turned into its stored full-width menubar name, and any error class and number mapped to a
// code. The name keeps nothing from the first "(" on and never grows; the code is one of the
// helpers' codes; anything else aborts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "library/menus/definition_file_access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 8) {
        const uint32_t errorClass = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
        const int32_t number = static_cast<int32_t>(data[4] | data[5] << 8 | data[6] << 16 |
                                                    static_cast<uint32_t>(data[7]) << 24);
        const int code = klib::MapProjectErrorCode(errorClass, number);
        if (code > -1 || (code < -34 && code != -99)) std::abort();
    }
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const std::u16string stored = klib::HanToZen(text);
    if (stored.size() > text.size() || stored.find(u'(') != std::u16string::npos) std::abort();
    return 0;
}
