#include "control/clipboard/transfer_items.h"
#include "control/textstore/field_item.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

bool FindFootnoteEntry(CTextStore& footnotes, uint16_t id, int32_t& start, int32_t& end) {
    CFieldItem anchor(&footnotes);
    start = -1;
    for (int32_t pos = 0; anchor.FindNextOfKind(pos, -1, CDocTextStores::kFootnoteFieldKind, 1) != 0;
         pos = anchor.Position() + 1) {
        if (start >= 0) {
            end = anchor.Position();
            return true;
        }
        char16_t data = 0;
        if (anchor.DataLength() >= 1 && anchor.ReadData(0, 1, &data, nullptr) == 1 && data == id) {
            start = anchor.Position();
        }
    }
    return false;  // not found, or the entry has no anchor after it (the text's closing anchor)
}

}  // namespace vlk
