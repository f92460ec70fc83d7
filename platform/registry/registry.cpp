/*
 * Keeps a tree of keys in memory and sends changes through a store when there is one. Queries lock
 * the mutex and read tree_ without going back to the store. Changes hand Apply a function that
 * edits the tree it is given and says whether it changed anything; as the store may first refresh
 * that tree, the function finds its keys anew from the path. CurrentRegistry picks the installed
 * registry, or else a default built on first use.
 */
#include "platform/registry/registry.h"

#include <atomic>
#include <optional>
#include <vector>

#include "platform/registry/json_registry_store.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace detail {

// The non-empty components of a backslash-separated key path; nullopt when one is too long or
// there are too many.
std::optional<std::vector<std::u16string_view>> SplitRegistryPath(std::u16string_view path) {
    std::vector<std::u16string_view> parts;
    size_t at = 0;
    // For "A\B" at goes 0, 2, 4 and the loop ends past the size of 3. Empty components are
    // skipped, so an empty path yields no parts and names the root. The parts are views into path,
    // which must outlive them.
    while (at <= path.size()) {
        size_t end = path.find(u'\\', at);
        if (end == std::u16string_view::npos) end = path.size();
        const std::u16string_view part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        if (part.size() > kMaxRegistryKeyName || parts.size() == kMaxRegistryDepth || !Utf16IsWellFormed(part))
            return std::nullopt;
        parts.push_back(part);
    }
    return parts;
}

RegistryKeyNode* FindChildKey(RegistryKeyNode& node, std::u16string_view name) {
    const auto it = node.subkeys.find(name);
    return it == node.subkeys.end() ? nullptr : it->second.get();
}

RegistryKeyNode* FindKeyIn(RegistryTree& tree, RegistryRoot root, std::u16string_view path) {
    const auto parts = SplitRegistryPath(path);
    // A malformed path and a missing key look the same to the caller: both give null.
    if (!parts) return nullptr;
    RegistryKeyNode* node = &tree.Root(root);
    for (const std::u16string_view part : *parts) {
        node = FindChildKey(*node, part);
        if (!node) return nullptr;
    }
    return node;
}

// Finds or creates the key below root; sets created when a key was added.
RegistryKeyNode& MakeKey(RegistryKeyNode& root, const std::vector<std::u16string_view>& parts, bool& created) {
    RegistryKeyNode* node = &root;
    for (const std::u16string_view part : parts) {
        // The subscript inserts an empty pointer for a new name, which is filled at once; created
        // is only ever set, never reset.
        auto& child = node->subkeys[std::u16string(part)];
        if (!child) {
            child = std::make_unique<RegistryKeyNode>();
            created = true;
        }
        node = child.get();
    }
    return *node;
}

}  // namespace detail

Registry::Registry(std::unique_ptr<RegistryStore> store) : store_(std::move(store)) {
    if (store_) loadStatus_ = store_->Load(tree_);
}

const RegistryKeyNode* Registry::FindKey(RegistryRoot root, std::u16string_view path) const {
    // The cast lets const queries share the walk, and the result is const again. Queries call this
    // with mutex_ held, since a later change may free the node.
    return detail::FindKeyIn(const_cast<RegistryTree&>(tree_), root, path);
}

std::vector<std::string> Registry::SetAsideFiles() const {
    std::lock_guard lock(mutex_);
    return store_ ? store_->SetAsideFiles() : std::vector<std::string>{};
}

RegStatus Registry::Apply(const TreeChange& change) {
    std::lock_guard lock(mutex_);
    RegStatus status = RegStatus::Success;
    const auto run = [&](RegistryTree& tree) {
        bool changed = false;
        // The status leaves through the captured variable, because the store only takes back
        // whether something changed.
        status = change(tree, changed);
        return changed;
    };
    if (!store_) {
        run(tree_);
        return status;
    }
    // JsonRegistryStore answers true without writing when nothing changed, so a status such as
    // FileNotFound reaches the caller. If the write fails, the change still stands in tree_.
    return store_->Update(tree_, run) ? status : RegStatus::CantWrite;
}

RegStatus Registry::OpenKey(RegistryRoot root, std::u16string_view path) const {
    std::lock_guard lock(mutex_);
    return FindKey(root, path) ? RegStatus::Success : RegStatus::FileNotFound;
}

RegStatus Registry::CreateKey(RegistryRoot root, std::u16string_view path) {
    const auto parts = detail::SplitRegistryPath(path);
    if (!parts) return RegStatus::InvalidParameter;
    return Apply([&](RegistryTree& tree, bool& changed) {
        // For a key that already exists changed stays false, so the call succeeds without a write.
        detail::MakeKey(tree.Root(root), *parts, changed);
        return RegStatus::Success;
    });
}

RegStatus Registry::RemoveKey(RegistryRoot root, std::u16string_view path, bool withSubkeys) {
    const auto parts = detail::SplitRegistryPath(path);
    // An empty path would mean the root itself, which cannot be removed.
    if (!parts || parts->empty()) return RegStatus::InvalidParameter;
    return Apply([&](RegistryTree& tree, bool& changed) {
        RegistryKeyNode* parent = &tree.Root(root);
        // Stops one short of the end: for "A\B\C" it walks to B and leaves C to be looked up and
        // erased there.
        for (size_t i = 0; i + 1 < parts->size() && parent; ++i) parent = detail::FindChildKey(*parent, (*parts)[i]);
        if (!parent) return RegStatus::FileNotFound;
        const auto it = parent->subkeys.find(parts->back());
        if (it == parent->subkeys.end()) return RegStatus::FileNotFound;
        if (!withSubkeys && !it->second->subkeys.empty()) return RegStatus::AccessDenied;
        // The parent owns the node, so everything below it goes too.
        parent->subkeys.erase(it);
        changed = true;
        return RegStatus::Success;
    });
}

RegStatus Registry::DeleteKey(RegistryRoot root, std::u16string_view path) { return RemoveKey(root, path, false); }

RegStatus Registry::DeleteTree(RegistryRoot root, std::u16string_view path) { return RemoveKey(root, path, true); }

RegStatus Registry::QueryValue(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                               RegistryValue& out) const {
    std::lock_guard lock(mutex_);
    const RegistryKeyNode* key = FindKey(root, path);
    const RegistryValue* value = key ? key->FindValue(name) : nullptr;
    if (!value) return RegStatus::FileNotFound;
    // Copied while the lock is held; on failure out keeps its old content.
    out = *value;
    return RegStatus::Success;
}

RegStatus Registry::SetValue(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                             RegistryValue value) {
    const auto parts = detail::SplitRegistryPath(path);
    if (!parts || name.size() > kMaxRegistryValueName || !Utf16IsWellFormed(name)) return RegStatus::InvalidParameter;
    return Apply([&](RegistryTree& tree, bool& changed) {
        // Missing keys on the path are created along the way.
        detail::MakeKey(tree.Root(root), *parts, changed).SetValue(name, std::move(value));  // called once
        changed = true;
        return RegStatus::Success;
    });
}

RegStatus Registry::DeleteValue(RegistryRoot root, std::u16string_view path, std::u16string_view name) {
    return Apply([&](RegistryTree& tree, bool& changed) {
        RegistryKeyNode* key = detail::FindKeyIn(tree, root, path);
        if (!key) return RegStatus::FileNotFound;
        auto& values = key->values;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (EqualsNoCaseAscii<char16_t>(it->first, name)) {
                // Erasing invalidates the iterator, so the function returns at once.
                values.erase(it);
                changed = true;
                return RegStatus::Success;
            }
        }
        return RegStatus::FileNotFound;
    });
}

RegStatus Registry::EnumKey(RegistryRoot root, std::u16string_view path, uint32_t index,
                            std::u16string& name) const {
    std::lock_guard lock(mutex_);
    const RegistryKeyNode* key = FindKey(root, path);
    if (!key) return RegStatus::FileNotFound;
    if (index >= key->subkeys.size()) return RegStatus::NoMoreItems;
    // The index is a position in the present order, so removing a key between two calls shifts
    // those after it: once entry 0 is gone, the former 1 answers to 0.
    name = std::next(key->subkeys.begin(), index)->first;
    return RegStatus::Success;
}

RegStatus Registry::EnumValue(RegistryRoot root, std::u16string_view path, uint32_t index, std::u16string& name,
                              RegistryValue& value) const {
    std::lock_guard lock(mutex_);
    const RegistryKeyNode* key = FindKey(root, path);
    if (!key) return RegStatus::FileNotFound;
    if (index >= key->values.size()) return RegStatus::NoMoreItems;
    name = key->values[index].first;
    value = key->values[index].second;
    return RegStatus::Success;
}

namespace detail {

std::atomic<Registry*>& InstalledRegistry() {
    static std::atomic<Registry*> installed{nullptr};
    return installed;
}

std::unique_ptr<RegistryStore> MakeDefaultRegistryStore() {
    const auto path = DefaultRegistryFilePath();
    // Without a usable path there is no store, and the registry lives in memory only.
    return path ? std::make_unique<JsonRegistryStore>(*path) : nullptr;
}

Registry& DefaultRegistry() {
    // Built at the first call that finds nothing installed, so a registry installed earlier keeps
    // the user's file from being read.
    static Registry registry(MakeDefaultRegistryStore());
    return registry;
}

}  // namespace detail

Registry& CurrentRegistry() {
    // Pairs with the exchange in InstallRegistry: a thread that sees the pointer also sees the
    // registry fully built.
    Registry* installed = detail::InstalledRegistry().load(std::memory_order_acquire);
    return installed ? *installed : detail::DefaultRegistry();
}

// Returns the previous pointer so that the caller can put it back; null restores the default.
// Ownership is not taken, so the registry must outlive its installation.
Registry* InstallRegistry(Registry* registry) {
    return detail::InstalledRegistry().exchange(registry, std::memory_order_acq_rel);
}

}  // namespace plat
