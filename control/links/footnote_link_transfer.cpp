// Footnote links through a copy and a paste: the links of copied reference marks are marked
// for the copy's "FootnoteLink" (footnote_link_stream.cpp), and every pasted footnote gets a
// new link of its own.
#include "control/links/footnote_manager.h"

namespace vlk {

void CFootnoteManager::MarkLink(int16_t id) {
    FootnoteLink link;
    if (ReadLink(id, link)) marked_.insert(id);
}

int32_t CFootnoteManager::AdoptPastedLink(int16_t id, const FootnoteLink& pasted) {
    FootnoteLink link;
    if (CreateLink(id, pasted.fixed, pasted.fixedNumber, 0) != 1 || !ReadLink(id, link)) return 0;
    // Numbered or not as in the document it came from.
    link.numbered = pasted.numbered != 0 ? 1 : 0;
    return WriteLink(id, link);
}

}  // namespace vlk
