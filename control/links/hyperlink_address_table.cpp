/*
 * Keeps addresses with a status value in a plain list, searched from the front by exact
 * comparison, and Register and Lookup both search before adding, so an address is entered once.
 */
#include "control/links/hyperlink_address_table.h"

#include <algorithm>
#include <new>

namespace vlk {

// The pointer leads into entries_, so a later Add may invalidate it.
const HyperlinkAddress* CHyperlinkAddressTable::Find(std::u16string_view address) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const HyperlinkAddress& e) { return e.address == address; });
    return it != entries_.end() ? &*it : nullptr;
}

// Does not look for duplicates; callers must search first.
int32_t CHyperlinkAddressTable::Add(std::u16string_view address, int32_t value) {
    try {
        entries_.push_back({value, std::u16string(address)});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int32_t CHyperlinkAddressTable::Register(std::u16string_view address) {
    return Find(address) != nullptr ? 1 : Add(address, 0);
}

int32_t CHyperlinkAddressTable::Lookup(std::u16string_view address, int32_t& value) {
    if (const HyperlinkAddress* entry = Find(address)) {
        value = entry->value;
        return 1;
    }
    value = 0;
    return Add(address, 0);
}

}  // namespace vlk
