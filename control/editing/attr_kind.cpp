/*
 * Sorts the element at the front of a text into flag bits and measures it. Plain units are classed
 * by their value, while coded items are parsed first for their type and length. A caller can walk
 * a text by stepping on by the returned length, which is at least 1 for a plain unit and 0 only
 * when no units are left.
 */
#include "control/editing/attr_kind.h"

#include <algorithm>

#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

uint32_t ItemKindFlags(int32_t type) {
    switch (type) {
        case item_type::kField:
            return attr_kind::kNotCharacter | attr_kind::kFieldItem;
        case item_type::kParam:
            return attr_kind::kNotCharacter | attr_kind::kParamItem;
        case item_type::kAttrBlock:
        case item_type::kCode48:
            return attr_kind::kNotCharacter | attr_kind::kBlockItem;
        // This type carries two classes at once, so a test for block items and a test for line
        // ends both match it.
        case item_type::kCode32:
            return attr_kind::kNotCharacter | attr_kind::kBlockItem | attr_kind::kLineEnd;
        default:
            return attr_kind::kNotCharacter;
    }
}

uint32_t ControlUnitFlags(char16_t unit) {
    switch (unit) {
        case 2:
            return attr_kind::kNotCharacter | attr_kind::kControl2;
        case 3:
            return attr_kind::kNotCharacter | attr_kind::kControl3;
        case 4:
            return attr_kind::kNotCharacter | attr_kind::kControl4;
        case 5:
            return attr_kind::kNotCharacter | attr_kind::kControl5;
        case 9:
            return attr_kind::kNotCharacter | attr_kind::kTab;
        case 10:
        case 11:
        case 12:
        case 13:
        case 18:
            return attr_kind::kNotCharacter | attr_kind::kLineEnd;
        default:
            return attr_kind::kNotCharacter;
    }
}

}  // namespace

uint32_t ClassifyAttrKind(std::u16string_view units, int32_t& length) {
    length = 0;
    if (units.empty()) return 0;
    const char16_t unit = units.front();
    length = 1;
    // Must come before the test for 32 or more, which 0xFFFF would also pass and so count as a
    // character.
    if (unit == item_unit::kEndOfText) return attr_kind::kNotCharacter;
    if (unit >= 32) return attr_kind::kCharacter;
    if (unit == item_unit::kEndMarkStart) {
        length = kEndMarkLength;
        return attr_kind::kNotCharacter | attr_kind::kEndMark;
    }
    if (unit == item_unit::kItemStart) {
        // Replaces the length of 1 set above. An item that stores length 10 with 6 units left is
        // cut to 6 below.
        const int32_t type = ParseItemCode(units, length);
        // A damaged item (ParseItemCode gives -1 and length 1) is stepped over as one unit; a
        // stored length past the units ends with them, so that no walk steps beyond its text.
        length = static_cast<int32_t>(std::min(static_cast<size_t>(length), units.size()));
        return type >= 0 ? ItemKindFlags(type) : attr_kind::kNotCharacter;
    }
    // Units below 32 without a class of their own, such as 7, get only kNotCharacter; 13 gives
    // 0x802.
    return ControlUnitFlags(unit);
}

}  // namespace vlk
