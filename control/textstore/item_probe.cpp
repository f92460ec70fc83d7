/*
 * Reads the four-unit head of an item from a text store and keeps the result for later queries.
 * SetStore must succeed before ProbeAt can, and GetFieldKind works from the position that the last
 * successful ProbeAt recorded.
 */
#include "control/textstore/item_probe.h"

#include "control/textstore/text_document.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_item.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

bool CItemProbe::SetStore(uint16_t id) {
    CDocTextStores* stores = model_.GetTextStores();
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->GetStore(id, store)) return false;
    store_ = store;
    return true;
}

int32_t CItemProbe::ProbeAt(int32_t pos) {
    // A refused position leaves the results of the earlier probe in place.
    if (store_ == nullptr || pos < 0 || pos >= store_->GetCount()) return 0;
    char16_t units[4] = {};
    const int32_t got = store_->GetChars(pos, 4, units);
    if (got == 4 && units[0] == item_unit::kItemStart) {
        position_ = pos;
        type_ = units[1];
        const uint32_t stored = plat::JoinHalves(units[2], units[3]);
        // The length is held signed, so a stored value above 0x7FFFFFFF has no valid form here.
        length_ = stored > 0x7FFFFFFF ? -1 : static_cast<int32_t>(stored);  // -1: damaged
    } else {
        position_ = -1;
        type_ = -1;
        length_ = 1;
    }
    return 1;
}

int32_t CItemProbe::GetFieldKind() {
    if (position_ < 0) return -1;
    CFieldItem field(store_);
    return field.Open(position_) != 0 ? field.Kind() : -1;
}

}  // namespace vlk
