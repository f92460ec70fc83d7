#pragma once
// The registry: a tree of keys under a few roots, each key holding named values. Key paths are
// backslash-separated below a root ("SOFTWARE\Maker\Common"); empty components are ignored.
// Names compare without regard to ASCII case. Results carry the Win32 error numbers.
//
// Without a store the tree lives in memory only (tests); with one, it is loaded at
// construction and every change is made to the stored tree as it is then (so that the changes
// of other processes are kept) and stored at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/registry/registry_tree.h"
#include "platform/registry/registry_value.h"

namespace plat {

enum class RegStatus : int32_t {
    Success = 0,
    FileNotFound = 2,       // no such key or value
    AccessDenied = 5,       // a key with subkeys given to DeleteKey
    InvalidParameter = 87,  // a root as the key to delete, a name or path over the limits, or a name
                            // with an unpaired surrogate
    NoMoreItems = 259,      // an enumeration index past the end
    CantWrite = 1013,       // the change is made but could not be stored
};

class Registry {
public:
    explicit Registry(std::unique_ptr<RegistryStore> store = nullptr);

    // Success when the key exists, FileNotFound when not.
    [[nodiscard]] RegStatus OpenKey(RegistryRoot root, std::u16string_view path) const;
    // Creates the key and every missing key above it.
    [[nodiscard]] RegStatus CreateKey(RegistryRoot root, std::u16string_view path);
    // Deletes a key without subkeys (AccessDenied when it has some).
    [[nodiscard]] RegStatus DeleteKey(RegistryRoot root, std::u16string_view path);
    // Deletes a key with everything below it.
    [[nodiscard]] RegStatus DeleteTree(RegistryRoot root, std::u16string_view path);

    [[nodiscard]] RegStatus QueryValue(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                         RegistryValue& out) const;
    // Creates the key when it is missing. The name "" is the key's default value.
    [[nodiscard]] RegStatus SetValue(RegistryRoot root, std::u16string_view path, std::u16string_view name, RegistryValue value);
    [[nodiscard]] RegStatus DeleteValue(RegistryRoot root, std::u16string_view path, std::u16string_view name);

    // The index-th subkey (in name order) or value (in order of creation); NoMoreItems past the end.
    [[nodiscard]] RegStatus EnumKey(RegistryRoot root, std::u16string_view path, uint32_t index, std::u16string& name) const;
    [[nodiscard]] RegStatus EnumValue(RegistryRoot root, std::u16string_view path, uint32_t index, std::u16string& name,
                        RegistryValue& value) const;

    // What the store found at construction (Missing without a store).
    RegistryLoadStatus LoadStatus() const { return loadStatus_; }
    // The names under which the store kept damaged files it found (none without a store).
    std::vector<std::string> SetAsideFiles() const;

private:
    // A change to the tree: its status, with changed set when it changed anything.
    using TreeChange = std::function<RegStatus(RegistryTree& tree, bool& changed)>;

    const RegistryKeyNode* FindKey(RegistryRoot root, std::u16string_view path) const;
    [[nodiscard]] RegStatus RemoveKey(RegistryRoot root, std::u16string_view path, bool withSubkeys);
    // Makes the change (through the store when there is one); CantWrite when it changed the tree
    // but could not be stored.
    [[nodiscard]] RegStatus Apply(const TreeChange& change);

    mutable std::mutex mutex_;
    std::unique_ptr<RegistryStore> store_;
    RegistryTree tree_;
    RegistryLoadStatus loadStatus_ = RegistryLoadStatus::Missing;
};

// The process's registry: the one installed, else the user's registry file (memory only
// when no configuration folder can be found).
Registry& CurrentRegistry();
// Installs a registry (null restores the default); returns the one it replaces, or null for the
// default. The caller keeps the installed registry alive while it is installed.
Registry* InstallRegistry(Registry* registry);

}  // namespace plat
