/*
 * Finds where the paragraph around a position starts and ends, in text that mixes ordinary units,
 * break units and items several units long. ParagraphStart walks back, jumping over an item by the
 * length in its trailer and noting in PassedBack what it crossed, since that decides whether a
 * break stops it. ParagraphEnd walks forward element by element. Both clamp the position to the
 * text and step over a damaged item as over an ordinary unit.
 */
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
constexpr char16_t kLastBreak = 13;
constexpr char16_t kPageBreak = 14;
constexpr int32_t kFieldFlagsOffset = 6;
constexpr uint32_t kFieldJoinsBreakBit = 1u << 18;
constexpr int32_t kJoinedFieldStep = 3;
constexpr int32_t kJoinedFieldReach = 12;
constexpr uint32_t kFieldStartsParagraphBit = 1u << 2;
constexpr uint32_t kFieldContinuesParagraphBit = 1u << 1;

// What the walk back has passed so far.
struct PassedBack {
    // An ordinary unit was passed; skipped items do not set this.
    bool plain = false;
    bool lineBreak = false;
    // Counts code-48 items as well as page break units.
    int32_t pageBreaks = 0;
};

// The start of the field item that ends at pos, or -1 when none does.
int32_t FieldEndingAt(CStoreUnitCursor& cursor, int32_t pos) {
    // An item ends with its type unit and then the end unit, so the type is read at pos - 1. A
    // length of 10 ending at 50 gives the start 41.
    if (cursor.UnitAt(pos) != item_unit::kItemEnd || cursor.UnitAt(pos - 1) != item_type::kField) return -1;
    const int32_t length = item_scan::CheckedTrailerLength(cursor, pos);
    return length < 0 ? -1 : pos - length + 1;
}

bool FieldStartsParagraph(CStoreUnitCursor& cursor, int32_t fieldStart) {
    // Flags of 0x4 start a paragraph; 0x6 do not, because the continuing bit overrules the
    // starting one.
    uint32_t flags = 0;
    return cursor.JoinedAt(fieldStart + kFieldFlagsOffset, flags) && (flags & kFieldStartsParagraphBit) != 0 &&
           (flags & kFieldContinuesParagraphBit) == 0;
}

// Units 11, 12 and 14 end a paragraph in either case; 10 and 13 do so only while no code-48 item
// has been passed.
bool EndsParagraph(char16_t unit, bool passedCode48) {
    if (unit == kPageBreak) return true;
    if (unit < kFirstBreak || unit > kLastBreak) return false;
    return !passedCode48 || (unit != kLineFeed && unit != kCarriageReturn);
}

bool StartsJoiningField(CStoreUnitCursor& cursor, int32_t pos) {
    uint32_t flags = 0;
    return item_scan::IsItemAt(cursor, pos, item_type::kField) && cursor.JoinedAt(pos + kFieldFlagsOffset, flags) &&
           (flags & kFieldJoinsBreakBit) != 0;
}

}  // namespace

int32_t ParagraphStart(int32_t pos, CTextStore& store) {
    CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kBackward);
    // A text length of 0 gives -1 here, so the loop is skipped and the result is 0.
    pos = std::min(pos, cursor.TextLength() - 1);
    PassedBack passed;
    while (pos > 0) {
        const char16_t unit = cursor.UnitAt(pos);
        if (unit >= kFirstBreak && unit <= kLastBreak) {
            // A break met first is the paragraph's own end and is passed. In "ab", 13, "cd", 13
            // from position 5, the break at 5 is passed, then c and d, and the break at 2 gives
            // the start 3. After a page break, line breaks no longer stop the walk.
            if ((passed.plain || passed.lineBreak) && passed.pageBreaks == 0) return pos + 1;
            passed.lineBreak = true;
            --pos;
            continue;
        }
        if (unit == kPageBreak) {
            if (++passed.pageBreaks == 2) return pos + 1;
            --pos;
            continue;
        }
        if (unit == item_unit::kParamItemEnd) {
            pos -= kParamItemLength;
            continue;
        }
        if (item_scan::IsEndMarkEnd(cursor, pos)) {
            pos -= kEndMarkLength;
            continue;
        }
        const int32_t length = unit == item_unit::kItemEnd ? item_scan::CheckedTrailerLength(cursor, pos) : -1;
        if (length < 0) {
            // an ordinary unit, or an item end whose item cannot be found
            passed.plain = true;
            --pos;
            continue;
        }
        const char16_t type = cursor.UnitAt(pos - 1);
        const int32_t itemStart = pos - length + 1;
        if (type == item_type::kCode48) ++passed.pageBreaks;
        // An attribute block starts the paragraph unless a field ends directly before it. Such a
        // field is the start itself when its flags say so; otherwise the walk goes on in front of
        // it.
        if (type == item_type::kAttrBlock) {
            const int32_t fieldStart = FieldEndingAt(cursor, itemStart - 1);
            if (fieldStart < 0) return itemStart;
            if (FieldStartsParagraph(cursor, fieldStart)) return fieldStart;
            pos = fieldStart - 1;
            continue;
        }
        pos = itemStart - 1;
    }
    return 0;
}

int32_t ParagraphEnd(int32_t pos, int32_t limit, CTextStore& store, bool inclusive) {
    CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
    limit = std::min(limit, cursor.TextLength());
    pos = std::max(pos, 0);
    bool passedCode48 = false;
    while (pos < limit) {
        char16_t unit = 0;
        if (!cursor.At(pos, unit)) break;
        // With the end mark at 30 the result is 30 when inclusive, else 29; inclusive affects no
        // other exit.
        if (unit == item_unit::kEndOfText) return inclusive ? pos : pos - 1;
        if (EndsParagraph(unit, passedCode48)) {
            // A break directly followed by a joining field moves the end 3 units on, from 20 to
            // 23, provided position 32 still lies below the limit.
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
    // No end was found before the limit, so the last position inside it is the answer.
    return limit - 1;
}

}  // namespace vlk
