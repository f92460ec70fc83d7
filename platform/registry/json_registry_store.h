#pragma once
// A registry store in a JSON file (format in registry_json.h).
//
// The file is never replaced with less than it held: a file that cannot be read or parsed, or
// is too large, is renamed to "<name>.damaged-YYYYMMDD-HHMMSS" (local time of the injectable
// clock) and reported; so is a file with entries the reader skipped, before the first change
// would drop them; a tree whose text would be too large to read back is not written. Every
// change takes an advisory lock on "<name>.lock" beside the file, reads the file again and
// writes the merged result atomically, so that processes changing different values keep all of
// them.

#include <optional>
#include <string>
#include <vector>

#include "platform/registry/registry_store.h"

namespace plat {

class JsonRegistryStore final : public RegistryStore {
public:
    // Larger files are not read (they are set aside) and larger trees are not written.
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    explicit JsonRegistryStore(std::string path) : path_(std::move(path)) {}

    RegistryLoadStatus Load(RegistryTree& tree) override;
    [[nodiscard]] bool Update(RegistryTree& tree, const TreeChange& change) override;
    std::vector<std::string> SetAsideFiles() const override { return setAside_; }

private:
    // Reads the file into tree; sets a damaged file aside (the lock must be held for that).
    RegistryLoadStatus ReadFile(RegistryTree& tree, bool locked);
    [[nodiscard]] bool SetAside();

    std::string path_;
    std::vector<std::string> setAside_;
};

// "kelto/registry.json" in $XDG_CONFIG_HOME when that is an absolute path, else in
// $HOME/.config; nullopt when neither is usable.
[[nodiscard]] std::optional<std::string> DefaultRegistryFilePath();

}  // namespace plat
