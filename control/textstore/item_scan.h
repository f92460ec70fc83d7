#pragma once
// The element steps shared by the walkers of in-text items. A forward walk reads one element
// at a time: an ordinary unit, a field item, a parameter header (stepped over by 7 units; its
// text is then walked as units), an end mark (5 units) or another item (by its length). An
// item whose stored lengths cannot be right is reported as damaged and never stepped by.

#include <cstdint>

#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_item_codes.h"

namespace vlk::item_scan {

enum class ElementKind { kOrdinary, kField, kParamItem, kEndMark, kOtherItem, kDamaged };

struct Element {
    ElementKind kind = ElementKind::kOrdinary;
    int32_t length = 1;
};

// The length stored in units pos+2, pos+3 of an item of the type that starts at pos, when it
// is at least the type's least length and the item ends before the end-of-text unit; else -1.
[[nodiscard]] int32_t CheckedItemLength(CStoreUnitCursor& cursor, int32_t pos, uint16_t type);

// The item or end mark that starts at pos with `unit` (its first unit).
Element ReadItemElement(CStoreUnitCursor& cursor, int32_t pos, char16_t unit);

// The element that starts at pos. Inline for the ordinary unit, the one walks meet most.
inline Element ReadElement(CStoreUnitCursor& cursor, int32_t pos) {
    char16_t unit = 0;
    if (!cursor.At(pos, unit)) return {ElementKind::kDamaged, 0};
    if (unit != item_unit::kEndMarkStart && unit != item_unit::kItemStart) return {ElementKind::kOrdinary, 1};
    return ReadItemElement(cursor, pos, unit);
}

bool IsItemAt(CStoreUnitCursor& cursor, int32_t pos, uint16_t type);
// The last unit of an end mark is at pos.
bool IsEndMarkEnd(CStoreUnitCursor& cursor, int32_t pos);

// From the last unit (0x1F) of an item at pos: the item's length read from its trailer, when
// the item it gives starts inside the text with 0x1C and the same type; else -1.
[[nodiscard]] int32_t CheckedTrailerLength(CStoreUnitCursor& cursor, int32_t pos);

}  // namespace vlk::item_scan
