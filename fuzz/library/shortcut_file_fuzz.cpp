// Shortcut files come from outside: any bytes are read or refused whole, and what a read gives
// never holds more text than the bytes could.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "library/shell/shell_link_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    klib::ShellLinkFields fields;
    const plat::HRESULT result = klib::ParseShellLink(std::span<const uint8_t>(data, size), fields);
    if (result != plat::S_OK && result != plat::E_FAIL) std::abort();
    if (result != plat::S_OK) return 0;
    for (const std::u16string* text : {&fields.description, &fields.workingDirectory, &fields.arguments,
                                       &fields.localPath, &fields.networkPath}) {
        if (text->size() > size) std::abort();
    }
    if (fields.showCommand != 1 && fields.showCommand != 3 && fields.showCommand != 7) std::abort();
    return 0;
}
