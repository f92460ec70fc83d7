/*
 * Finds and sets the values of a key by a linear scan in order of creation, and gives the roots
 * their names in files.
 */
#include "platform/registry/registry_tree.h"

namespace plat {

const RegistryValue* RegistryKeyNode::FindValue(std::u16string_view name) const {
    for (const auto& [valueName, value] : values) {
        if (EqualsNoCaseAscii<char16_t>(valueName, name)) return &value;
    }
    return nullptr;
}

void RegistryKeyNode::SetValue(std::u16string_view name, RegistryValue value) {
    if (RegistryValue* existing = FindValue(name)) {
        *existing = std::move(value);
    } else {
        values.emplace_back(std::u16string(name), std::move(value));
    }
}

const char* RegistryRootName(RegistryRoot root) {
    // Indexed by the enum's number, so the order must match RegistryRoot; otherwise stored keys
    // would load under another root.
    constexpr const char* kNames[kRegistryRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
    return kNames[static_cast<size_t>(root)];
}

}  // namespace plat
