// A registry file from disk: any bytes must load without harm, and what loads must write out
// and load back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/registry_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string written = plat::RegistryTreeToJson(plat::RegistryTreeFromJson(text));
    if (plat::RegistryTreeToJson(plat::RegistryTreeFromJson(written)) != written) std::abort();
    return 0;
}
