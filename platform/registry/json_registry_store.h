#pragma once
// A registry store in a JSON file (format in registry_json.h).

#include <optional>
#include <string>

#include "platform/registry/registry_store.h"

namespace plat {

class JsonRegistryStore final : public RegistryStore {
public:
    // A file larger than this is not read: the tree starts empty.
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    explicit JsonRegistryStore(std::string path) : path_(std::move(path)) {}

    RegistryTree Load() override;
    bool Save(const RegistryTree& tree) override;

private:
    std::string path_;
};

// "kelto/registry.json" in $XDG_CONFIG_HOME when that is an absolute path, else in
// $HOME/.config; nullopt when neither is usable.
std::optional<std::string> DefaultRegistryFilePath();

}  // namespace plat
