// Page references that follow the pagination: the page each anchor was laid out on, and the
// references whose anchor came to another page, to be shown again once the pass ends.
#include <algorithm>
#include <utility>

#include "control/links/page_ref_manager.h"

namespace vlk {

int32_t CPageRefManager::NoteAnchorPage(int16_t id, int32_t pageIndex, int32_t position) {
    PageRefLink link;
    if (!ReadLink(id, link)) return 0;
    const auto page = static_cast<uint16_t>(std::clamp(StartPageNumber() + pageIndex, 0, 0xFFFF));
    // An unpaired anchor keeps its page too: a reference pasted back to it shows that page.
    const bool moved = page != link.page;
    if (!moved && link.anchorPos == position) return 1;
    if (moved && link.paired == 1) {
        movedAnchors_.push_back(id);
        link.changed = 1;
    }
    link.page = page;
    link.anchorPos = position;
    return WriteLink(id, link) ? 1 : 0;
}

std::vector<int16_t> CPageRefManager::TakeMovedAnchors() {
    std::vector<int16_t> moved = std::exchange(movedAnchors_, {});
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    return moved;
}

}  // namespace vlk
