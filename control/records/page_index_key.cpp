/*
 * Builds a page-index key in one pass over the units, copying plain text and stepping over items
 * by their parsed length. A depth counter tracks nesting inside hidden slots, and text counts only
 * while it is zero.
 */
#include "control/records/page_index_key.h"

#include <cstdint>

#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

constexpr size_t kParamValueUnit = 5;
constexpr char16_t kShownSlotBit = 1;

}  // namespace

std::u16string PageIndexKeyOf(std::u16string_view units, size_t maxUnits) {
    std::u16string key;
    size_t at = 0;
    int32_t hiddenDepth = 0;  // open parameters inside a hidden slot, the hidden one included
    while (at < units.size() && key.size() < maxUnits) {
        if (!IsItemFrameUnit(units[at])) {
            if (hiddenDepth == 0) key.push_back(units[at]);
            ++at;
            continue;
        }
        int32_t length = 1;
        const int32_t type = ParseItemCode(units.substr(at), length);
        // Text gathered before the damaged item is kept.
        if (type < 0 || static_cast<size_t>(length) > units.size() - at) break;
        if (type == item_type::kParam) {
            const bool shown = (units[at + kParamValueUnit] & kShownSlotBit) != 0;
            // Inside a hidden slot even a shown parameter is counted, because its end mark must
            // not close the outer slot. Hidden, then nested shown, then two end marks gives depths
            // 1, 2, 1, 0.
            if (hiddenDepth > 0 || !shown) ++hiddenDepth;
        } else if (type == item_type::kEndMark && hiddenDepth > 0) {
            --hiddenDepth;
        }
        at += static_cast<size_t>(length);
    }
    return key;
}

}  // namespace vlk
