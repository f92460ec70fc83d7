#pragma once
// The registry's key tree as the registry keeps it in memory and its stores load and save it.
// Key and value names compare without regard to ASCII case and keep the case they were
// created with.

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/registry_value.h"
#include "platform/util/ascii_case.h"

namespace plat {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };
inline constexpr size_t kRegistryRootCount = 3;

// Limits of the Win32 registry, enforced on every key and value that enters the tree.
inline constexpr size_t kMaxRegistryKeyName = 255;
inline constexpr size_t kMaxRegistryValueName = 16383;
inline constexpr size_t kMaxRegistryDepth = 512;

struct RegistryKeyNode {
    std::vector<std::pair<std::u16string, RegistryValue>> values;  // in order of creation
    std::map<std::u16string, std::unique_ptr<RegistryKeyNode>, LessNoCaseAscii<char16_t>> subkeys;

    // The value of that name; null when absent.
    const RegistryValue* FindValue(std::u16string_view name) const;
    RegistryValue* FindValue(std::u16string_view name) {
        return const_cast<RegistryValue*>(static_cast<const RegistryKeyNode*>(this)->FindValue(name));
    }
    // Adds or replaces; a replaced value keeps its name's case and position.
    void SetValue(std::u16string_view name, RegistryValue value);
};

struct RegistryTree {
    std::array<RegistryKeyNode, kRegistryRootCount> roots;

    RegistryKeyNode& Root(RegistryRoot root) { return roots[static_cast<size_t>(root)]; }
    const RegistryKeyNode& Root(RegistryRoot root) const { return roots[static_cast<size_t>(root)]; }
};

// The root's name as written in files: "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE".
const char* RegistryRootName(RegistryRoot root);

}  // namespace plat
