// Index entries that follow the pagination: the page and place of each entry's field as the
// flow laid it out, taken in one walk of the list once a pass ends.
#include <algorithm>
#include <unordered_map>

#include "control/links/page_index_manager.h"

namespace vlk {

void CPageIndexManager::NoteEntryPages(std::span<const PageIndexPlacement> placed) {
    if (placed.empty()) return;
    // A field laid out more than once in the pass stands where it was placed last.
    std::unordered_map<int32_t, const PageIndexPlacement*> byNumber;
    byNumber.reserve(placed.size());
    for (const PageIndexPlacement& placement : placed) byNumber[placement.number] = &placement;
    for (PageIndexEntry& entry : entries_) {
        const auto found = byNumber.find(entry.number);
        if (found == byNumber.end()) continue;
        entry.pos = found->second->position;
        // The page value counts the pages from 1, as the index table shows it.
        entry.pageValue = static_cast<uint16_t>(std::clamp(found->second->page + 1, 0, 0xFFFF));
    }
}

}  // namespace vlk
