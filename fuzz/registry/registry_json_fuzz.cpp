// A registry file from disk: any bytes must load without harm, and what loads must write out
// and load back whole to the same text (the writer never writes what its reader refuses or skips).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/registry_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tree = plat::RegistryTreeFromJson(text);
    if (!tree) return 0;
    const std::string written = plat::RegistryTreeToJson(*tree);
    bool dropped = false;
    const auto back = plat::RegistryTreeFromJson(written, &dropped);
    if (!back || dropped || plat::RegistryTreeToJson(*back) != written) std::abort();
    return 0;
}
