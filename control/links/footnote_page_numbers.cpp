// Footnote numbers that follow the pagination: the pages the layout placed the references on,
// and one renumbering of the chain once a pass of the pagination ends.
#include <algorithm>

#include "control/links/footnote_manager.h"

namespace vlk {

int32_t CFootnoteManager::NoteReferencePage(int16_t id, int32_t page, int32_t position) {
    FootnoteLink link;
    if (!ReadLink(id, link)) return 0;
    const auto group = static_cast<int16_t>(std::clamp(page, 0, 32767));
    if (link.pageGroup == group && (position < 0 || link.markPosition == position)) return 1;
    if (link.pageGroup != group) {
        link.pageGroup = group;
        link.numberValid = 0;
        pagesChanged_ = true;
    }
    if (position >= 0) link.markPosition = position;
    return WriteLink(id, link);
}

std::vector<CFootnoteManager::Redraw> CFootnoteManager::RenumberAfterPagination() {
    std::vector<Redraw> redraw;
    if (!pagesChanged_) return redraw;
    pagesChanged_ = false;
    numberingMode_ = ReadNumberingMode();
    RenumberChain();
    int32_t visited = 0;
    for (int16_t id = first_; id >= 0 && visited <= count_; ++visited) {
        FootnoteLink link;
        if (!ReadLink(id, link)) break;
        // A field whose place is not known yet is drawn by its first update.
        const int32_t mark = link.markDirty != 0 ? link.markPosition : -1;
        const int32_t area = link.areaDirty != 0 ? link.areaPosition : -1;
        if (mark >= 0 || area >= 0) redraw.push_back({id, mark, area, link.pageGroup});
        id = link.next;
    }
    return redraw;
}

}  // namespace vlk
