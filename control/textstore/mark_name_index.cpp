// The hashed names of the mark table.
#include "control/textstore/mark_name_index.h"

#include <new>

namespace vlk {

// Keeps a group of identifiers for each name, creating it with the first identifier and dropping
// it with the last. Lookups rely on that and read the front of a group without checking for
// emptiness.
bool CMarkNameIndex::Add(std::u16string_view name, uint16_t id) {
    auto group = ids_.find(name);
    const bool newName = group == ids_.end();
    try {
        if (newName) group = ids_.emplace(std::u16string(name), std::set<uint16_t>()).first;
        group->second.insert(id);
    } catch (const std::bad_alloc&) {
        // If creating the group failed, group is still end(). If the insertion failed, the new
        // empty group must go, or Find would dereference the end of an empty set.
        if (newName && group != ids_.end()) ids_.erase(group);
        return false;
    }
    return true;
}

void CMarkNameIndex::Remove(std::u16string_view name, uint16_t id) {
    const auto group = ids_.find(name);
    if (group == ids_.end()) return;
    group->second.erase(id);
    if (group->second.empty()) ids_.erase(group);
}

bool CMarkNameIndex::Find(std::u16string_view name, uint16_t& id) const {
    const auto group = ids_.find(name);
    if (group == ids_.end()) return false;
    id = *group->second.begin();
    return true;
}

bool CMarkNameIndex::IsTakenByOther(std::u16string_view name, uint16_t id) const {
    const auto group = ids_.find(name);
    if (group == ids_.end()) return false;
    const std::set<uint16_t>& ids = group->second;
    // Two identifiers in a set are distinct, so one of them must be another mark.
    return ids.size() > 1 || (ids.size() == 1 && *ids.begin() != id);
}

void CMarkNameIndex::Renumber(std::span<const uint16_t> newIds) {
    for (auto& [name, ids] : ids_) {
        // Moving the nodes over keeps the renumbering free of allocations.
        std::set<uint16_t> renumbered;
        while (!ids.empty()) {
            auto node = ids.extract(ids.begin());
            // A key may change only while its node is outside the set; reinserting restores the
            // order. Identifiers beyond newIds keep their number.
            if (node.value() < newIds.size()) node.value() = newIds[node.value()];
            renumbered.insert(std::move(node));
        }
        ids.swap(renumbered);
    }
}

}  // namespace vlk
