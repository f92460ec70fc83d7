// The host's script parser reads files from outside: any bytes must parse or give syntax errors.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/script/script_parser.h"
#include "platform/util/utf16_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static_cast<void>(khost::script::ParseScript(plat::Utf8ToUtf16(bytes)));  // only crashes and hangs matter here
    return 0;
}
