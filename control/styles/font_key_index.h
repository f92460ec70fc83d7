#pragma once
// The fonts of a font table by key (face,style): finds the lowest id whose entry carries a key
// without a walk over the table. Keys may repeat (a loaded table keeps its stored entries as
// they are), so each key keeps every id that carries it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vlk {

class CFontKeyIndex {
public:
    // Raises std::bad_alloc when memory runs out, with nothing added.
    void Add(std::u16string_view key, uint16_t id);
    // Forgets id under key; nothing happens when it is not there.
    void Remove(std::u16string_view key, uint16_t id);
    void Clear() { ids_.clear(); }
    // The lowest id under key; false when there is none.
    [[nodiscard]] bool Find(std::u16string_view key, uint16_t& outId) const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const { return std::hash<std::u16string_view>{}(key); }
    };

    std::unordered_multimap<std::u16string, uint16_t, KeyHash, std::equal_to<>> ids_;
};

}  // namespace vlk
