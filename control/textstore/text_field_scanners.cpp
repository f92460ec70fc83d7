// The scanners of the field accessor: find, measure and skip fields and parameters forwards
// and backwards.
#include <algorithm>

#include "control/textstore/item_scan.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

// Finds and measures fields and parameters in the text of store_, by unit position. The forward
// scanners step by checked element lengths; FieldCodeLengthAt and ParamLengthAt call each other,
// so that a field nested in a parameter's text is passed whole. The backward scanners recognise an
// item by its last unit and pair end marks with parameter headers by counting. Methods that give a
// length or a position return -1 on failure, while the searches that take pos by reference return
// 1 or 0 and move pos only when they find a field.
bool CTextFieldAccess::IsItemTypeAt(int32_t pos, uint16_t type) {
    char16_t units[2] = {};
    return store_ != nullptr && store_->GetChars(pos, 2, units) == 2 && units[0] == item_unit::kItemStart &&
           units[1] == type;
}

bool CTextFieldAccess::IsFieldAt(int32_t pos) { return IsItemTypeAt(pos, item_type::kField); }

bool CTextFieldAccess::IsParamItemAt(int32_t pos) { return IsItemTypeAt(pos, item_type::kParam); }

// The type is read from the text, so an item of another type than a field can be measured too;
// with no unit at pos + 1 the result is -1.
int32_t CTextFieldAccess::GetItemLength(int32_t pos) {
    char16_t type = 0;
    if (store_ == nullptr || store_->GetChars(pos + 1, 1, &type) != 1) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    return item_scan::CheckedItemLength(cursor, pos, type);
}

// Gives the length of the field item alone, without its parameters. IsFieldAt also rejects a
// missing store, so store_ can be dereferenced after it.
int32_t CTextFieldAccess::GetFieldInt(int32_t pos) {
    if (!IsFieldAt(pos)) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    return item_scan::CheckedItemLength(cursor, pos, item_type::kField);
}

// Measures a field together with its parameters. A field item of 12 units with one parameter of 3
// text units gives 12 + 7 + 3 + 5 = 27. The depth limit bounds the recursion on nested fields.
int32_t CTextFieldAccess::FieldCodeLengthAt(CStoreUnitCursor& cursor, int32_t pos, int32_t depth) {
    if (depth > kMaxFieldNesting) return -1;
    const int32_t itemLength = item_scan::CheckedItemLength(cursor, pos, item_type::kField);
    if (itemLength < 0) return -1;
    const char16_t kind = cursor.UnitAt(pos + 4);
    uint32_t flags = 0;
    static_cast<void>(cursor.JoinedAt(pos + 6, flags));  // the item length was checked: the units are inside the text
    // These two kinds may stand without parameters. For other kinds the walk below must meet an
    // end mark, and reaching the end of the text without one gives -1.
    if ((kind == kNamedRangeKind || kind == kParamOptionalKind) && (flags & kHasParams) == 0) return itemLength;
    int32_t length = itemLength;
    for (int32_t p = pos + itemLength; p < cursor.TextLength();) {
        const item_scan::Element element = item_scan::ReadElement(cursor, p);
        int32_t step = element.length;
        if (element.kind == item_scan::ElementKind::kDamaged) return -1;
        if (element.kind == item_scan::ElementKind::kField) {
            // The nested field is consumed with its own end marks, so an end mark seen by this
            // loop belongs to this field's parameters.
            step = FieldCodeLengthAt(cursor, p, depth + 1);
            if (step < 0) return -1;
        }
        length += step;
        p += step;
        // p is already past the end mark here: a parameter item directly after it continues the
        // field, anything else ends it.
        if (element.kind == item_scan::ElementKind::kEndMark && !item_scan::IsItemAt(cursor, p, item_type::kParam)) {
            return length;
        }
    }
    return -1;
}

// Counts the 7 header units without looking at them, so pos must be the start of a parameter item.
// An empty parameter gives 7 + 5 = 12.
int32_t CTextFieldAccess::ParamLengthAt(CStoreUnitCursor& cursor, int32_t pos, int32_t depth) {
    int32_t length = kParamItemLength;
    for (int32_t p = pos + kParamItemLength; p < cursor.TextLength();) {
        const item_scan::Element element = item_scan::ReadElement(cursor, p);
        int32_t step = element.length;
        if (element.kind == item_scan::ElementKind::kDamaged) return -1;
        if (element.kind == item_scan::ElementKind::kEndMark) return length + kEndMarkLength;
        if (element.kind == item_scan::ElementKind::kField) {
            step = FieldCodeLengthAt(cursor, p, depth + 1);
            if (step < 0) return -1;
        }
        length += step;
        p += step;
    }
    return -1;
}

int32_t CTextFieldAccess::GetParamLength(int32_t pos) {
    if (store_ == nullptr || pos < 0) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    return ParamLengthAt(cursor, pos, 0);
}

int32_t CTextFieldAccess::GetFieldCodeLength(int32_t pos) {
    if (!IsFieldAt(pos)) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    return FieldCodeLengthAt(cursor, pos, 0);
}

int32_t CTextFieldAccess::SkipFieldHeader(int32_t pos) {
    const int32_t length = GetFieldInt(pos);
    return length < 0 ? -1 : pos + length;
}

int32_t CTextFieldAccess::SkipParamHeader(int32_t pos) {
    return IsParamItemAt(pos) ? pos + kParamItemLength : -1;
}

// Checks for a parameter item first, which NextParam and GetParamLength leave to their callers.
int32_t CTextFieldAccess::SkipParamItem(int32_t pos) { return IsParamItemAt(pos) ? NextParam(pos) : -1; }

int32_t CTextFieldAccess::NextParam(int32_t pos) {
    const int32_t length = GetParamLength(pos);
    return length < 0 ? -1 : pos + length;
}

int32_t CTextFieldAccess::AfterFieldHeader(int32_t pos) {
    if (store_ == nullptr || pos < 0) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    const int32_t length = item_scan::CheckedItemLength(cursor, pos, cursor.UnitAt(pos + 1));
    return length < 0 ? -1 : pos + length;
}

// Accepts a field with no parameters, whatever its kind, and then returns the end of its item.
// GetFieldCodeLength instead fails for most kinds when no end mark follows.
int32_t CTextFieldAccess::SkipFieldAndParams(int32_t pos) {
    int32_t p = SkipFieldHeader(pos);
    if (p < 0) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    while (item_scan::IsItemAt(cursor, p, item_type::kParam)) {
        const int32_t length = ParamLengthAt(cursor, p, 0);
        if (length < 0) return -1;
        p += length;
    }
    return p;
}

// A field that starts at pos itself is found, so a caller must move pos on before searching again.
// end is inclusive, and -1 stands for the whole rest of the text. Damage met on the way ends the
// search with 0.
int32_t CTextFieldAccess::NextFieldAt(int32_t& pos, int32_t end) {
    if (store_ == nullptr) return 0;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    if (end == -1) end = cursor.TextLength();
    for (int32_t p = std::max(pos, 0); p <= end && p < cursor.TextLength();) {
        const item_scan::Element element = item_scan::ReadElement(cursor, p);
        if (element.kind == item_scan::ElementKind::kDamaged) return 0;
        if (element.kind == item_scan::ElementKind::kField) {
            pos = p;
            return 1;
        }
        p += element.length;
    }
    return 0;
}

// Finds the nearest field whose last unit is at or before pos. low is compared with that last
// unit, so the field found may start below low.
int32_t CTextFieldAccess::BackwardSearch(int32_t& pos, int32_t low) {
    if (store_ == nullptr || pos <= 0) return 0;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kBackward);
    // The walk recognises items by their last unit; a trailer needs three units before it.
    for (int32_t n = std::min(pos, cursor.TextLength() - 1); n > 0 && n >= low;) {
        const char16_t unit = cursor.UnitAt(n);
        if (unit == item_unit::kParamItemEnd) {
            n -= kParamItemLength;
        } else if (unit != item_unit::kItemEnd) {
            n -= 1;
        } else if (item_scan::IsEndMarkEnd(cursor, n)) {
            n -= kEndMarkLength - 1;  // its first unit is then passed as an ordinary unit
        } else {
            const int32_t length = item_scan::CheckedTrailerLength(cursor, n);
            if (length < 0) return 0;
            if (cursor.UnitAt(n - 1) == item_type::kField) {
                // A trailer ending at 20 with length 12 gives the start 20 - 12 + 1 = 9.
                pos = n - length + 1;
                return 1;
            }
            // Lands on the first unit of the other item, which the next round passes as an
            // ordinary unit.
            n -= length - 1;
        }
    }
    return 0;
}

int32_t CTextFieldAccess::FindItemStartBackward(int32_t& pos) { return BackwardSearch(pos, 0); }

int32_t CTextFieldAccess::FindItemStartBackwardTo(int32_t& pos, int32_t low) { return BackwardSearch(pos, low); }

// Tries the fields before pos, nearest first, and returns the first whose parameters reach beyond
// pos, which is the innermost. With a field item at 0 to 11 and its only parameter at 12 to 26,
// the end is 27, so pos 20 gives 0. If pos is a field's first unit, that field is not considered,
// only those before it.
int32_t CTextFieldAccess::FindEnclosingField(int32_t pos) {
    // Each field found starts before the last one, so the walk moves back every round.
    for (int32_t p = pos; FindItemStartBackward(p) != 0;) {
        const int32_t end = SkipFieldAndParams(p);
        if (end >= 0 && pos < end) return p;
    }
    return -1;
}

// pos must lie in a parameter's text, because the count starts with that one parameter open. From
// the second parameter, its header brings open to 0, the first one's end mark back to 1 and its
// header to 0 again, so the next trailer is the owner's.
int32_t CTextFieldAccess::FindFieldOfParamText(int32_t pos, int32_t low) {
    if (store_ == nullptr) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kBackward);
    int32_t open = 1;  // parameters entered minus parameters passed whole
    for (int32_t n = std::min(pos, cursor.TextLength() - 1); n >= std::max(low, 0);) {
        const char16_t unit = cursor.UnitAt(n);
        if (unit == item_unit::kParamItemEnd) {
            --open;
            n -= kParamItemLength;
        } else if (unit != item_unit::kItemEnd) {
            n -= 1;
        } else if (item_scan::IsEndMarkEnd(cursor, n)) {
            ++open;
            n -= kEndMarkLength;
        } else {
            const int32_t length = item_scan::CheckedTrailerLength(cursor, n);
            if (length < 0) return -1;
            const int32_t start = n - length + 1;
            // With open at 0 the walk is outside all parameters passed, so an item here must be
            // the owning field. While open is above 0, the item lies in a parameter's text and is
            // skipped.
            if (open == 0) return cursor.UnitAt(n - 1) == item_type::kField ? start : -1;
            n = start - 1;
        }
    }
    return -1;
}

int32_t CTextFieldAccess::FieldStartFromTrailer(int32_t pos) {
    if (store_ == nullptr) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kBackward);
    if (pos < 1 || cursor.UnitAt(pos) != item_unit::kItemEnd || cursor.UnitAt(pos - 1) != item_type::kField) {
        return -1;
    }
    const int32_t length = item_scan::CheckedTrailerLength(cursor, pos);
    return length < 0 ? -1 : pos - length + 1;
}

// pos is the last unit of the header, whose type stands five units earlier. The result is the unit
// in front of the header.
int32_t CTextFieldAccess::StepBackOverParamHeader(int32_t pos) {
    if (store_ == nullptr || pos < kParamItemLength - 1) return -1;
    return store_->GetChar(pos) == item_unit::kParamItemEnd && store_->GetChar(pos - 5) == item_type::kParam
               ? pos - kParamItemLength
               : -1;
}

int32_t CTextFieldAccess::StepOverEndMark(int32_t pos) {
    if (store_ == nullptr || pos < 0) return -1;
    return store_->GetChar(pos) == item_unit::kEndMarkStart && store_->GetChar(pos + 3) == 1 ? pos + kEndMarkLength
                                                                                              : -1;
}

// pos must be the last unit of an end mark. The parameter is complete when as many headers as end
// marks were passed. With a nested 12-unit field that has one empty parameter, the length grows 5,
// 10, 17, 29 and closes at 36, since the first header matches only the inner end mark.
int32_t CTextFieldAccess::ParamLengthBackward(int32_t pos, int32_t low) {
    if (store_ == nullptr) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kBackward);
    if (pos >= cursor.TextLength() || !item_scan::IsEndMarkEnd(cursor, pos)) return -1;
    int32_t endMarks = 1;
    int32_t headers = 0;
    int32_t length = kEndMarkLength;
    for (int32_t n = pos - kEndMarkLength; n >= std::max(low, 0);) {
        const char16_t unit = cursor.UnitAt(n);
        int32_t step = 1;
        if (unit == item_unit::kParamItemEnd) {
            step = kParamItemLength;
            if (++headers == endMarks) return length + step;
        } else if (unit == item_unit::kItemEnd && item_scan::IsEndMarkEnd(cursor, n)) {
            step = kEndMarkLength;
            ++endMarks;
        } else if (unit == item_unit::kItemEnd) {
            step = item_scan::CheckedTrailerLength(cursor, n);
            if (step < 0) return -1;
        }
        length += step;
        n -= step;
    }
    return -1;
}

int32_t CTextFieldAccess::ParamStartFromEndMark(int32_t pos, int32_t low) {
    const int32_t length = ParamLengthBackward(pos, low);
    return length < 0 ? -1 : pos - length + 1;
}

// Steps over the parameters from last to first; once no end mark ends at pos, the field's own
// trailer must end there.
int32_t CTextFieldAccess::FindFieldStartBackward(int32_t pos, int32_t low) {
    for (int32_t start = ParamStartFromEndMark(pos, low); start >= 0; start = ParamStartFromEndMark(pos, low)) {
        pos = start - 1;
    }
    return FieldStartFromTrailer(pos);
}

// pos may be the last unit of the last parameter's end mark or of a bare field item. The result is
// the unit before the field.
int32_t CTextFieldAccess::StepBackOverField(int32_t pos, int32_t low) {
    if (store_ == nullptr) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kBackward);
    int32_t start = -1;
    if (item_scan::IsEndMarkEnd(cursor, pos)) {
        start = FindFieldStartBackward(pos, low);
    } else if (pos >= 1 && cursor.UnitAt(pos) == item_unit::kItemEnd && cursor.UnitAt(pos - 1) == item_type::kField) {
        start = FieldStartFromTrailer(pos);
    }
    return start < 0 ? -1 : start - 1;
}

}  // namespace vlk
