#include "platform/registry/json_registry_store.h"

#include <cstdlib>
#include <string_view>

#include "platform/registry/registry_json.h"
#include "platform/util/file_io.h"

namespace plat {

RegistryTree JsonRegistryStore::Load() {
    const auto text = ReadFileBounded(path_, kMaxFileBytes);
    return text ? RegistryTreeFromJson(*text) : RegistryTree{};
}

bool JsonRegistryStore::Save(const RegistryTree& tree) { return WriteFileAtomically(path_, RegistryTreeToJson(tree)); }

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
