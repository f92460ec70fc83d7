// The keyed looks lists of the link records.
#include "control/recordstreams/link_looks_list.h"

#include <algorithm>
#include <new>

namespace vlk {

// Keeps looks in the order they were added and finds them by a scan from the front, so a later
// duplicate is stored but stays hidden.
int32_t CLinkLooksList::AddKeyedEntry(uint16_t key, const CTextAttrRecord& attributes,
                                      const std::array<uint16_t, 4>& fonts) {
    try {
        entries_.push_back(Entry{key, LinkLooks{attributes, fonts}});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int32_t CLinkLooksList::FindKeyedEntry(uint16_t key, LinkLooks& out) const {
    const auto found = std::ranges::find(entries_, key, &Entry::key);
    // On a miss, out keeps what the caller had in it.
    if (found == entries_.end()) return 0;
    out = found->looks;
    return 1;
}

}  // namespace vlk
