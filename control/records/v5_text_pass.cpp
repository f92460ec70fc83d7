/*
 * Converts a text in place, one element at a time. Walk repeats StepElement, which classifies the
 * unit at position_ from a cached window and either steps over the element or hands it to a
 * virtual worker that moves position_ itself. Workers enter a field's text through WalkFieldText,
 * which calls Walk again, so position_, passFlags_ and the window are shared by all levels of the
 * recursion. Helpers that change the store drop the window first, because its units and records
 * may no longer match the store.
 */
#include "control/records/v5_text_pass.h"

#include <algorithm>
#include <new>

#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Units of an item's header that the walk reads: start, type, length (2 units).
constexpr int32_t kItemHeadUnits = 4;
// The unit that the character search skips besides items.
constexpr char16_t kSkippedUnit = 6;
// The bit of a parameter item's flag unit that shows the parameter's text.
constexpr char16_t kVisibleParamBit = 0x1;

}  // namespace

// The trailer copy sits four units from the end, so the trailer must be in place before this is
// called. A length of 70000 is stored as 4464 in the low half and 1 in the high half.
void SetItemLength(V5ItemImage& image) {
    const auto length = static_cast<uint32_t>(image.Length());
    image.units[2] = plat::LowHalf(length);
    image.units[3] = plat::HighHalf(length);
    image.units[image.units.size() - 4] = plat::LowHalf(length);
    image.units[image.units.size() - 3] = plat::HighHalf(length);
}

// A refill starts at pos, which suits a walk that only moves forward. Near the end the request
// shrinks to what is left: with 2 units left and 4 needed the result is still true, so the caller
// must check the end of the text itself before it reads further units. A stale window has count 0
// and cannot satisfy the reuse test.
bool CV5TextPass::FillWindow(int32_t pos, int32_t needed) {
    const int32_t available = store_->GetCount() - pos;
    if (available <= 0) return false;
    const int32_t want = std::min(needed, available);
    if (pos >= windowStart_ && pos + want <= windowStart_ + windowCount_) return true;
    const int32_t n = std::min(kWindowUnits, available);
    windowCount_ = store_->GetCharsAndAttrs(pos, n, windowUnits_, windowRecords_);
    windowStart_ = pos;
    return windowCount_ >= want;
}

int32_t CV5TextPass::Walk(WalkScope scope) {
    const int32_t nesting = scope == WalkScope::kFieldText ? 1 : 0;
    // Tested before the counter is raised, so a refused call leaves nesting_ as it was.
    if (nesting_ + nesting > kMaxFieldNesting) return -1;
    nesting_ += nesting;
    const int32_t start = position_;
    int32_t depth = 0;
    bool done = false;
    bool ok = true;
    while (ok && !done) ok = StepElement(scope, depth, done);
    nesting_ -= nesting;
    return ok ? position_ - start : -1;
}

// depth counts the parameter items open within one Walk call. In a field's text the first element
// is the field's own parameter item, which makes it 1. For parameter, a, parameter, b, end mark,
// end mark it runs 1, 2, then 1 at the first end mark, and the second one ends the walk with
// position_ still on it.
bool CV5TextPass::StepElement(WalkScope scope, int32_t& depth, bool& done) {
    const int32_t last = store_->GetCount() - 1;  // the end-of-text unit
    if (position_ >= last) {
        done = true;
        return true;
    }
    if (!FillWindow(position_, kItemHeadUnits)) return false;
    const int32_t at = position_ - windowStart_;
    const char16_t unit = windowUnits_[at];
    if (unit == item_unit::kEndMarkStart) {
        if (scope == WalkScope::kFieldText && depth <= 1) {
            done = true;  // the end mark that closes the field's text
            return true;
        }
        if (position_ + kEndMarkLength > last) return false;
        // The clamp matters for a walk to the end of the text, where an end mark without an open
        // parameter item is stepped over.
        depth = std::max(depth - 1, 0);
        position_ += kEndMarkLength;
        return true;
    }
    if (unit == item_unit::kItemStart) {
        // FillWindow may have delivered fewer than four units; this test keeps the reads of the
        // type and length inside the window.
        if (position_ + kItemHeadUnits > last) return false;
        const char16_t type = windowUnits_[at + 1];
        const uint32_t stored = plat::JoinHalves(windowUnits_[at + 2], windowUnits_[at + 3]);
        // The comparison is unsigned and the sum is 64 bits wide, so a huge stored length neither
        // turns negative nor wraps past the test.
        if (stored < static_cast<uint32_t>(MinItemLength(type)) ||
            static_cast<int64_t>(position_) + stored > last) {
            return false;  // a damaged item is never stepped by
        }
        const auto length = static_cast<int32_t>(stored);
        if (type == item_type::kParam) {
            if (length != kParamItemLength) return false;
            ++depth;
            position_ += length;
            return true;
        }
        // The workers advance position_ themselves, since a conversion can change the item's
        // length.
        if (type == item_type::kAttrBlock) return ConvertAttrBlock(length);
        if (type == item_type::kField) return ConvertField(length);
        position_ += length;
        return true;
    }
    CTextAttrRecord record = windowRecords_[at];
    if (ConvertCharRecord(record)) {
        if (store_->SetCharAttrs(position_, 1, &record) != 1) return false;
        // The one changed record is patched into the window, which stays usable; WriteRecords
        // would force a reread after each changed character.
        windowRecords_[position_ - windowStart_] = record;
    }
    ++position_;
    return true;
}

// Uses its own buffer, so the walk's window is untouched. A damaged item, or one that reaches past
// the units read, ends the search with the blank record.
CTextAttrRecord CV5TextPass::FindNextCharRecord(int32_t pos) {
    char16_t units[kWindowUnits];
    const int32_t n = store_->GetChars(pos, kWindowUnits, units);
    int32_t hiddenDepth = 0;  // inside the text of a parameter that is not shown
    for (int32_t i = 0; i < n;) {
        const char16_t unit = units[i];
        if (unit == item_unit::kEndOfText && pos + i == store_->GetCount() - 1) break;
        if (unit == item_unit::kEndMarkStart) {
            hiddenDepth = std::max(hiddenDepth - 1, 0);
            i += kEndMarkLength;
            continue;
        }
        if (unit == item_unit::kItemStart) {
            if (i + kItemHeadUnits > n) break;
            const char16_t type = units[i + 1];
            if (type == item_type::kParam) {
                if (i + kParamFlagsUnit >= n) break;
                // Inside hidden text a visible parameter is counted too, because its end mark will
                // lower the depth as well. Hidden around visible gives 1, 2, then 1 and 0 at the
                // two end marks.
                if (hiddenDepth > 0 || (units[i + kParamFlagsUnit] & kVisibleParamBit) == 0) ++hiddenDepth;
                i += kParamItemLength;
                continue;
            }
            const uint32_t stored = plat::JoinHalves(units[i + 2], units[i + 3]);
            if (stored < static_cast<uint32_t>(MinItemLength(type)) || stored > static_cast<uint32_t>(n - i)) break;
            i += static_cast<int32_t>(stored);
            continue;
        }
        if (unit == kSkippedUnit || hiddenDepth > 0) {
            ++i;
            continue;
        }
        CTextAttrRecord record;
        if (store_->GetCharAttr(pos + i, record)) return record;
        break;
    }
    return CTextAttrRecord::Blank();
}

bool CV5TextPass::ReadItem(int32_t pos, int32_t n, V5ItemImage& image) {
    // Subtracting pos from the count, rather than adding n to pos, avoids an overflow for large n.
    if (n <= 0 || pos < 0 || n > store_->GetCount() - pos) return false;
    try {
        image.units.resize(static_cast<size_t>(n));
        image.records.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return store_->GetCharsAndAttrs(pos, n, image.units.data(), image.records.data()) == n;
}

bool CV5TextPass::ReplaceElements(int32_t pos, int32_t n, const V5ItemImage& image) {
    InvalidateWindow();
    int32_t diff = 0;
    return store_->ReplaceChars(pos, n, image.Length(), image.units.data(), image.records.data(), diff);
}

bool CV5TextPass::WriteRecords(int32_t pos, int32_t n, const CTextAttrRecord* records) {
    InvalidateWindow();
    return store_->SetCharAttrs(pos, n, records) == n;
}

bool CV5TextPass::DeleteElements(int32_t pos, int32_t n) {
    InvalidateWindow();
    return store_->DeleteChars(pos, n) == n;
}

bool CV5TextPass::IsParamItemAt(int32_t pos) {
    char16_t head[2] = {};
    return store_->GetChars(pos, 2, head) == 2 && head[0] == item_unit::kItemStart && head[1] == item_type::kParam;
}

// The parameter item at paramPos raises the depth to 1 itself, so the matching end mark is the one
// that brings it back to 0.
int32_t CV5TextPass::FindClosingEndMark(int32_t paramPos) {
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    int32_t depth = 0;
    for (int32_t pos = paramPos; pos < cursor.TextLength() - 1;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        switch (element.kind) {
            case item_scan::ElementKind::kDamaged:
                return -1;
            case item_scan::ElementKind::kEndMark:
                if (--depth == 0) return pos;
                break;
            case item_scan::ElementKind::kParamItem:
                if (++depth > kMaxFieldNesting) return -1;
                break;
            default:
                break;
        }
        pos += element.length;
    }
    return -1;
}

// The end mark is located before anything is deleted, so damaged text is refused with the store
// unchanged. position_ is not moved: the enclosing walk goes on with the text that now stands at
// pos.
bool CV5TextPass::ReduceFieldToText(int32_t pos, int32_t codeLength) {
    const int32_t paramPos = pos + codeLength;
    if (!IsParamItemAt(paramPos)) return DeleteElements(pos, codeLength);
    const int32_t endMark = FindClosingEndMark(paramPos);
    if (endMark < 0) return false;
    // The end mark first, so that the positions before it stay as they are.
    return DeleteElements(endMark, kEndMarkLength) && DeleteElements(pos, codeLength + kParamItemLength);
}

// The inner walk consumes both the parameter item and its end mark, so the depth of the enclosing
// walk is not affected.
bool CV5TextPass::WalkFieldText(int32_t itemLength, uint32_t flag) {
    if (!IsParamItemAt(position_ + itemLength)) {
        position_ += itemLength;  // a field without text
        return true;
    }
    // Flags add up through nested fields, and the saved value is put back before the result is
    // tested, so a failed walk leaves no flag behind.
    const uint32_t saved = passFlags_;
    passFlags_ |= flag;
    position_ += itemLength;
    const int32_t walked = Walk(WalkScope::kFieldText);
    passFlags_ = saved;
    if (walked < 0) return false;
    // The closing end mark belongs to this field: a walk of an enclosing field's text that met
    // it would take it for its own and end there.
    if (position_ >= store_->GetCount() - 1) return true;
    if (position_ + kEndMarkLength > store_->GetCount() - 1) return false;
    position_ += kEndMarkLength;
    return true;
}

}  // namespace vlk
