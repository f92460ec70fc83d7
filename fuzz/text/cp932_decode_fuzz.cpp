// Code page 932 bytes from outside: both decoding modes must hold any input, and what decodes
// strictly must encode back to the same bytes' text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/code_page_932.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto replaced = plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace);
    if (!replaced || replaced->size() > size) std::abort();
    if (const auto strict = plat::Cp932ToUtf16(bytes)) {
        if (*strict != *replaced) std::abort();
        const auto encoded = plat::Utf16ToCp932(*strict);
        if (encoded && plat::Cp932ToUtf16(*encoded) != strict) std::abort();
    }
    return 0;
}
