/*
 * Moves a cursor's window over the store and joins unit pairs; the text length is taken once, at
 * construction, and bounds every later read.
 */
#include "control/textstore/store_unit_cursor.h"

#include <algorithm>

#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

CStoreUnitCursor::CStoreUnitCursor(CTextStore& store, Direction direction)
    : store_(store), direction_(direction), length_(store.GetCount()) {}

bool CStoreUnitCursor::Refill(int32_t pos, char16_t& unit) {
    unit = 0;
    if (pos < 0 || pos >= length_) return false;
    // Walking backward, position 1000 gives base 745, so the window ends on 1000; position 100
    // gives base 0.
    base_ = direction_ == Direction::kForward ? pos : std::max(0, pos - kWindowUnits + 1);
    const int32_t wanted = std::min(kWindowUnits, length_ - base_);
    // Straight from the storage: the shared access cache would copy each unit's record as well.
    valid_ = std::max(0, store_.ReadUnitsInBulk(base_, wanted, window_));
    // A short read may stop before pos.
    if (pos >= base_ + valid_) return false;
    unit = window_[pos - base_];
    return true;
}

bool CStoreUnitCursor::JoinedAt(int32_t pos, uint32_t& value) {
    char16_t low = 0;
    char16_t high = 0;
    if (!At(pos, low) || !At(pos + 1, high)) return false;
    value = plat::JoinHalves(low, high);
    return true;
}

}  // namespace vlk
