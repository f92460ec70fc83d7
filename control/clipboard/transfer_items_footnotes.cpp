/*
 * Maps footnote ids to their spans in a single forward scan, closing an entry where the next
 * anchor is found.
 */
#include "control/clipboard/transfer_items.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_item.h"
#include "control/textstore/text_store.h"

namespace vlk {

CFootnoteEntries FindFootnoteEntries(CTextStore& footnotes) {
    CFootnoteEntries entries;
    CFieldItem anchor(&footnotes);
    int32_t entryStart = -1;
    char16_t entryId = 0;
    for (int32_t pos = 0; anchor.FindNextOfKind(pos, -1, CDocTextStores::kFootnoteFieldKind, 1) != 0;
         pos = anchor.Position() + 1) {
        // Anchors at 0 (id 3), 40 (id 5) and 90 (closing) list 3 as [0, 40) and 5 as [40, 90);
        // emplace keeps the first span of a repeated id.
        if (entryStart >= 0) entries.emplace(entryId, std::make_pair(entryStart, anchor.Position()));
        entryStart = -1;
        if (anchor.DataLength() >= 1 && anchor.ReadData(0, 1, &entryId, nullptr) == 1 &&
            entryId != CTextStore::kEndOfText) {
            entryStart = anchor.Position();
        }
    }
    return entries;  // an entry without an anchor after it is cut off: it is not listed
}

}  // namespace vlk
