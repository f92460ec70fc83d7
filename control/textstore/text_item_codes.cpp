/*
 * Classifies single units and checks the framing of in-text items without needing a store.
 * ParseItemCode looks only at an item's header, and HoldsOnlyWholeItems builds on it to check a
 * whole run by jumping from item to item.
 */
#include "control/textstore/text_item_codes.h"

#include "platform/util/word_packing.h"

namespace vlk {

int32_t ClassifyCode(char16_t unit) {
    // Must come before the range test, which would class 0xFFFF as an ordinary character.
    if (unit == item_unit::kEndOfText) return 4;
    if (unit > 31) return 0;
    if (unit == 9) return 2;
    switch (unit) {
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 18:
            return 3;
        default:
            return 1;
    }
}

int32_t MinItemLength(uint16_t type) {
    switch (type) {
        case item_type::kParam:
            return kParamItemLength;
        case item_type::kAttrBlock:
            return 10;
        case item_type::kField:
        case item_type::kCode32:
        case item_type::kCode48:
            return kFieldItemBaseLength;
        default:
            return 8;  // the bare frame: start, type, length, length, type, end
    }
}

// The stored length may exceed the units given, so a caller must compare it with what remains. An
// end mark is recognised by its first unit alone.
int32_t ParseItemCode(std::u16string_view units, int32_t& length) {
    length = 1;
    if (units.empty()) return -1;
    if (units[0] == item_unit::kEndMarkStart) {
        length = kEndMarkLength;
        return item_type::kEndMark;
    }
    if (units[0] != item_unit::kItemStart || units.size() < 4) return -1;
    const auto type = static_cast<uint16_t>(units[1]);
    const uint32_t stored = plat::JoinHalves(units[2], units[3]);
    // The first test keeps the cast from going negative; the minimum keeps callers from stepping
    // by 0.
    if (stored > 0x7FFFFFFF || static_cast<int32_t>(stored) < MinItemLength(type)) return -1;
    length = static_cast<int32_t>(stored);
    return type;
}

bool HoldsOnlyWholeItems(std::u16string_view units) {
    size_t at = 0;
    int32_t openParams = 0;
    while (at < units.size()) {
        if (!IsItemFrameUnit(units[at])) {
            ++at;
            continue;
        }
        int32_t length = 1;
        const int32_t type = ParseItemCode(units.substr(at), length);
        // A loose 0x1D or 0x1F fails here, since whole items are jumped over and their closing
        // units never start a round.
        if (type < 0 || static_cast<size_t>(length) > units.size() - at) return false;
        const char16_t last = units[at + static_cast<size_t>(length) - 1];
        const char16_t closing = type == item_type::kParam ? item_unit::kParamItemEnd : item_unit::kItemEnd;
        if (last != closing) return false;
        if (type == item_type::kParam) ++openParams;
        // An end mark with no open parameter fails at once, so a later header cannot balance it.
        if (type == item_type::kEndMark && openParams-- == 0) return false;
        at += static_cast<size_t>(length);
    }
    return openParams == 0;
}

}  // namespace vlk
