/*
 * Measures in-text items from either end without trusting their stored lengths. Forward reading
 * classifies the element by its first unit and type, and takes a length from the text only for
 * items whose size is not fixed. Backward reading takes the length from the trailer and accepts it
 * only if it leads to a matching head.
 */
#include "control/textstore/item_scan.h"

#include "control/textstore/text_item_codes.h"

namespace vlk::item_scan {

int32_t CheckedItemLength(CStoreUnitCursor& cursor, int32_t pos, uint16_t type) {
    uint32_t stored = 0;
    if (!cursor.JoinedAt(pos + 2, stored)) return -1;
    // Summed in 64 bits, because a damaged length near the 32-bit limit would otherwise wrap and
    // pass the range test.
    const int64_t end = static_cast<int64_t>(pos) + stored;
    // In a text of 100 units, an item at 90 may have length 9 but not 10, which would take in the
    // final unit.
    if (stored < static_cast<uint32_t>(MinItemLength(type)) || end > cursor.TextLength() - 1) return -1;
    return static_cast<int32_t>(stored);
}

Element ReadItemElement(CStoreUnitCursor& cursor, int32_t pos, char16_t unit) {
    if (unit == item_unit::kEndMarkStart) return {ElementKind::kEndMark, kEndMarkLength};
    if (unit != item_unit::kItemStart) return {ElementKind::kOrdinary, 1};
    char16_t type = 0;
    if (!cursor.At(pos + 1, type)) return {ElementKind::kDamaged, 0};
    if (type == item_type::kParam) return {ElementKind::kParamItem, kParamItemLength};
    const int32_t length = CheckedItemLength(cursor, pos, type);
    if (length < 0) return {ElementKind::kDamaged, 0};
    return {type == item_type::kField ? ElementKind::kField : ElementKind::kOtherItem, length};
}

bool IsItemAt(CStoreUnitCursor& cursor, int32_t pos, uint16_t type) {
    return cursor.UnitAt(pos) == item_unit::kItemStart && pos + 1 < cursor.TextLength() &&
           cursor.UnitAt(pos + 1) == type;
}

bool IsEndMarkEnd(CStoreUnitCursor& cursor, int32_t pos) {
    return pos >= 1 && cursor.UnitAt(pos) == item_unit::kItemEnd && cursor.UnitAt(pos - 1) == 1;
}

int32_t CheckedTrailerLength(CStoreUnitCursor& cursor, int32_t pos) {
    // The two length units, the type and the end unit need positions pos - 3 to pos.
    if (pos < 3 || cursor.UnitAt(pos) != item_unit::kItemEnd) return -1;
    const char16_t type = cursor.UnitAt(pos - 1);
    uint32_t stored = 0;
    if (!cursor.JoinedAt(pos - 3, stored)) return -1;
    // With pos 20 and a stored length of 10, the item covers units 11 to 20.
    const int64_t start = static_cast<int64_t>(pos) - stored + 1;
    if (stored < static_cast<uint32_t>(MinItemLength(type)) || start < 0) return -1;
    const auto first = static_cast<int32_t>(start);
    if (cursor.UnitAt(first) != item_unit::kItemStart || cursor.UnitAt(first + 1) != type) return -1;
    return static_cast<int32_t>(stored);
}

}  // namespace vlk::item_scan
