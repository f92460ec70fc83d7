// Command lines come from outside: any text is split by the host's parser with the library's
// option table, and the library's three passes act on what it found. The passes either finish
// or raise a runtime error (a position that is not a number, work or host members missing);
// nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "host/objects/command_line_parser.h"
#include "library/startup/command_line.h"
#include "library/startup/start_flags.h"
#include "platform/util/utf16_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kelto::CMacroValue parsed;
    khost::SplitCommandLine(plat::Utf8ToUtf16(bytes), *klib::CommandLineOptionTable().GetArray(), parsed);
    klib::ResetStartFlags();
    for (const int32_t pass : {3, 1, 2}) {
        try {
            klib::ApplyCommandLine(parsed, pass);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
        }
    }
    return 0;
}
