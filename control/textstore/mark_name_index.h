#pragma once
// The names of the mark table's marks, hashed, so that finding a mark by name and checking a
// name for uniqueness take constant time instead of a walk through the table. Names need not
// be unique (copied marks keep the name of the mark they copy), so each name keeps the set of
// identifiers that bear it and lookups answer the smallest, the first in identifier order.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vlk {

class CMarkNameIndex {
public:
    // False when memory runs out; the index is then unchanged.
    [[nodiscard]] bool Add(std::u16string_view name, uint16_t id);
    // Forgets that the mark bears the name; nothing happens when it was not listed so.
    void Remove(std::u16string_view name, uint16_t id);
    // The smallest identifier that bears the name.
    [[nodiscard]] bool Find(std::u16string_view name, uint16_t& id) const;
    // A mark other than id bears the name.
    bool IsTakenByOther(std::u16string_view name, uint16_t id) const;
    // Every identifier takes its new number, newIds[old]; the numbering must be one to one.
    // Allocates nothing, so it cannot fail.
    void Renumber(std::span<const uint16_t> newIds);
    void Clear() { ids_.clear(); }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
    };

    // Never holds an empty set.
    std::unordered_map<std::u16string, std::set<uint16_t>, NameHash, std::equal_to<>> ids_;
};

}  // namespace vlk
