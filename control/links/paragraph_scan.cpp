#include "control/links/paragraph_scan.h"

#include <algorithm>

#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kFirstBreak = 10;
constexpr char16_t kLastBreak = 14;
constexpr int32_t kFieldFlagsOffset = 6;
constexpr uint32_t kFieldJoinsBreakBit = 1u << 18;
constexpr int32_t kJoinedFieldStep = 3;
constexpr int32_t kJoinedFieldReach = 12;

bool EndsParagraph(char16_t unit, bool passedCode48) {
    if (unit < kFirstBreak || unit > kLastBreak) return false;
    return !passedCode48 || (unit != kLineFeed && unit != kCarriageReturn);
}

bool StartsJoiningField(CStoreUnitCursor& cursor, int32_t pos) {
    uint32_t flags = 0;
    return item_scan::IsItemAt(cursor, pos, item_type::kField) && cursor.JoinedAt(pos + kFieldFlagsOffset, flags) &&
           (flags & kFieldJoinsBreakBit) != 0;
}

}  // namespace

int32_t ParagraphEnd(int32_t pos, int32_t limit, CTextStore& store, bool inclusive) {
    CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
    limit = std::min(limit, cursor.TextLength());
    pos = std::max(pos, 0);
    bool passedCode48 = false;
    while (pos < limit) {
        char16_t unit = 0;
        if (!cursor.At(pos, unit)) break;
        if (unit == item_unit::kEndOfText) return inclusive ? pos : pos - 1;
        if (EndsParagraph(unit, passedCode48)) {
            const bool joined = pos + kJoinedFieldReach < limit && StartsJoiningField(cursor, pos + 1);
            return joined ? pos + kJoinedFieldStep : pos;
        }
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        if (element.kind == item_scan::ElementKind::kOtherItem && item_scan::IsItemAt(cursor, pos, item_type::kCode48)) {
            passedCode48 = true;
        }
        // a damaged item is read as an ordinary unit, so the walk always moves on
        pos += std::max(element.length, 1);
    }
    return limit - 1;
}

}  // namespace vlk
