/*
 * Finds, reads, builds and deletes one framed item inside a text store. Bind sets the store and
 * drops the attachment; Open then checks the item at a position and caches its header and length,
 * on which GetHeader, ReadPayload and Delete rely. The cache is not refreshed when the text
 * changes, so reopen after an edit that moves the item. Insert and InsertWithBreak need no
 * attachment and build the whole run before it enters a store.
 */
#include "control/textstore/code32_item.h"

#include <algorithm>

#include "control/textstore/item_run_builder.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

bool CCode32Item::Bind(CTextStore* store) {
    store_ = store;
    position_ = -1;
    itemLength_ = 0;
    header_ = Code32Header{};
    return store_ != nullptr;
}

int32_t CCode32Item::BindAndOpen(CTextStore* store, int32_t pos) { return Bind(store) ? Open(pos) : 0; }

CTextStore* CCode32Item::Release() {
    CTextStore* store = store_;
    static_cast<void>(Bind(nullptr));  // unbinding cannot fail
    return store;
}

// Detaches first, so a failed open leaves position -1 and the readers refuse instead of serving
// the item attached before. The payload is what the checked length leaves after the 12 fixed
// units: an item of 15 units has 3.
int32_t CCode32Item::Open(int32_t pos) {
    position_ = -1;
    if (store_ == nullptr || pos < 0) return 0;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    if (!item_scan::IsItemAt(cursor, pos, item_type::kCode32)) return 0;
    const int32_t length = item_scan::CheckedItemLength(cursor, pos, item_type::kCode32);
    if (length < 0) return 0;
    position_ = pos;
    itemLength_ = length;
    header_.firstWord = cursor.UnitAt(pos + 4);
    header_.value = plat::JoinHalves(cursor.UnitAt(pos + 5), cursor.UnitAt(pos + 6));
    header_.secondWord = cursor.UnitAt(pos + 7);
    header_.payloadLength = length - kFieldItemBaseLength;
    return 1;
}

int32_t CCode32Item::GetHeader(Code32Header& header) const {
    if (!IsAttached()) return 0;
    header = header_;
    return 1;
}

int32_t CCode32Item::ReadPayload(int32_t offset, int32_t n, char16_t* buffer) {
    // The sum is taken in 64 bits so that a large offset plus n cannot wrap past the check. With a
    // payload of 5, offset 3 and n 2 pass, while n 3 is refused.
    if (!IsAttached() || offset < 0 || n < 0 || static_cast<int64_t>(offset) + n > header_.payloadLength) return 0;
    return n == 0 || store_->GetChars(position_ + 8 + offset, n, buffer) == n ? 1 : 0;
}

int32_t CCode32Item::Insert(int32_t pos, uint16_t firstWord, uint32_t value, uint16_t secondWord,
                            const char16_t* payload, int32_t n, int32_t& length) {
    n = std::max(n, 0);
    length = kFieldItemBaseLength + n;
    if (store_ == nullptr || n > kMaxItemLength - kFieldItemBaseLength || (n > 0 && payload == nullptr)) return 0;
    const char16_t head[4] = {firstWord, plat::LowHalf(value), plat::HighHalf(value), secondWord};
    CItemRunBuilder run;
    AddFramedItem(run, item_type::kCode32, head, 4, payload, n, nullptr, CTextAttrRecord::Blank());
    return run.InsertInto(*store_, pos) == length ? 1 : 0;
}

int32_t CCode32Item::Delete(int32_t& length) {
    if (!IsAttached() || store_->DeleteChars(position_, itemLength_) != itemLength_) return 0;
    length = itemLength_;
    return 1;
}

int32_t CCode32Item::InsertWithBreak(int32_t pos, CTextStore* store, int32_t value) {
    if (store == nullptr) return 0;
        const char16_t head[4] = {static_cast<char16_t>(value == 0 ? 1 : 0), plat::LowHalf(value), 0, 0};
    CItemRunBuilder run;
    AddFramedItem(run, item_type::kCode32, head, 4, nullptr, 0, nullptr, CTextAttrRecord::Blank());
    run.AddBlank(10);  // line feed
    return run.InsertInto(*store, pos);
}

}  // namespace vlk
