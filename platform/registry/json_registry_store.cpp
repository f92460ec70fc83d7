#include "platform/registry/json_registry_store.h"

#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "platform/registry/registry_json.h"
#include "platform/util/file_io.h"

namespace plat {

RegistryTree JsonRegistryStore::Load() {
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path_, kMaxFileBytes, false, bytes) != 0) return RegistryTree{};
    return RegistryTreeFromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool JsonRegistryStore::Save(const RegistryTree& tree) {
    const std::string text = RegistryTreeToJson(tree);
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    return ReplaceFileAtomically(path_, std::span<const uint8_t>(data, text.size()), NewFileAccess::Private) == 0;
}

std::optional<std::string> DefaultRegistryFilePath() {
    const auto absolute = [](const char* value) { return value && value[0] == '/'; };
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); absolute(config)) {
        return std::string(config) + "/kelto/registry.json";
    }
    if (const char* home = std::getenv("HOME"); absolute(home))
        return std::string(home) + "/.config/kelto/registry.json";
    return std::nullopt;
}

}  // namespace plat
