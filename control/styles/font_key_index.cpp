/*
 * Stores one (key, id) pair per Add in a hash multimap, so Remove has to match the id as well as
 * the key.
 */
#include "control/styles/font_key_index.h"

namespace vlk {

void CFontKeyIndex::Add(std::u16string_view key, uint16_t id) {
    ids_.emplace(std::u16string(key), id);
}

void CFontKeyIndex::Remove(std::u16string_view key, uint16_t id) {
    auto [first, last] = ids_.equal_range(key);
    for (; first != last; ++first) {
        if (first->second != id) continue;
        ids_.erase(first);
        return;
    }
}

bool CFontKeyIndex::Find(std::u16string_view key, uint16_t& outId) const {
    auto [first, last] = ids_.equal_range(key);
    if (first == last) return false;
    // Equal keys come in no id order, so the whole range is scanned; outId stays untouched on a
    // miss.
    uint16_t lowest = first->second;
    for (++first; first != last; ++first) {
        if (first->second < lowest) lowest = first->second;
    }
    outId = lowest;
    return true;
}

}  // namespace vlk
