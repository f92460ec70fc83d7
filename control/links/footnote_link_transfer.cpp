// Footnote links through a copy and a paste: the links of copied reference marks are marked
// for the copy's "FootnoteLink" (footnote_link_stream.cpp), and every pasted footnote gets a
// new link of its own.
#include "control/links/footnote_manager.h"
#include "control/links/link_table.h"

namespace vlk {

void CFootnoteManager::MarkLink(int16_t id) {
    FootnoteLink link;
    if (ReadLink(id, link)) marked_.insert(id);
}

int16_t CFootnoteManager::AdoptPastedLink(const FootnoteLink& pasted) {
    const int16_t id = AllocLinkId();
    if (id < 0) return -1;
    FootnoteLink link;
    if (CreateLink(id, pasted.fixed, pasted.fixedNumber, 0) != 1 || !ReadLink(id, link)) {
        static_cast<void>(links_->FreeSlot(id));  // the slot taken a moment ago goes back
        return -1;
    }
    // Numbered or not as in the document it came from.
    link.numbered = pasted.numbered != 0 ? 1 : 0;
    return WriteLink(id, link) == 1 ? id : int16_t{-1};
}

}  // namespace vlk
