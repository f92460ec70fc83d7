/*
 * Reads text units with their attribute records and keeps track of the fields that enclose a
 * position as it moves through the text. CElementBlock serves units, records and item lengths from
 * a loaded block of the store, CFieldNesting holds the stack of entered fields, and CCharPosition
 * joins the two. NestAt builds the stack afresh for a position, while WalkToPosition adjusts it by
 * entering and leaving the fields between two positions. A walk relies on the stack being right
 * for the position it starts from, and Bind must come first to supply the store.
 */
#include "control/areas/char_position.h"

#include <algorithm>

#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {
namespace {

constexpr uint32_t kHyperlinkColor = 0xFF0000;
constexpr uint32_t kHyperlinkUnderLine = 1;

}  // namespace

void CElementBlock::Bind(CTextStore* store) {
    store_ = store;
    Invalidate();
}

void CElementBlock::Invalidate() {
    first_ = last_ = -1;
    current_ = TextElement{};
    lastCodePos_ = -1;
    lastCode_ = 0;
}

bool CElementBlock::ReadElement(int32_t pos, char16_t& unit, CTextAttrRecord& record) {
    bool read = true;
    if (pos >= 0 && pos == current_.Position) {
        unit = current_.Unit;
        record = current_.Record;
    } else if (InBlock(pos) || FillFrom(pos)) {
        unit = units_[pos - first_];
        record = records_[pos - first_];
    } else {
        unit = 0;
        record = CTextAttrRecord::Blank();
        read = false;
    }
    // The unit is remembered even when the read failed, so a following CodeAt of the same position
    // answers 0.
    lastCodePos_ = pos;
    lastCode_ = unit;
    return read;
}

// A miss reads one unit from the store and leaves the block as it is, so a look at a neighbouring
// position does not displace the loaded elements.
char16_t CElementBlock::CodeAt(int32_t pos) {
    if (pos != lastCodePos_) {
        lastCode_ = InBlock(pos) ? units_[pos - first_] : store_ != nullptr && pos >= 0 ? store_->GetChar(pos) : 0;
        lastCodePos_ = pos;
    }
    return lastCode_;
}

bool CElementBlock::FillFrom(int32_t pos) {
    const int32_t read = store_ != nullptr && pos >= 0 ? store_->GetCharsAndAttrs(pos, kCapacity, units_, records_) : 0;
    if (read <= 0) {
        first_ = last_ = -1;
        return false;
    }
    first_ = pos;
    // last_ is one past the block: 10 elements read from 50 give first_ 50 and last_ 60.
    last_ = pos + read;
    return true;
}

int32_t CElementBlock::ReadItemTypeAt(int32_t pos) {
    if (!InBlock(pos) && !FillFrom(pos)) {
        current_ = TextElement{};
        return -1;
    }
    current_ = {pos, units_[pos - first_], records_[pos - first_]};
    lastCodePos_ = pos;
    lastCode_ = current_.Unit;
    return GetItemTypeAt(pos, 0);
}

// Code 0 means that the caller does not know the unit at pos, so it is read here.
int32_t CElementBlock::ResolveCode(int32_t pos, int32_t code) { return code == 0 ? CodeAt(pos) : code; }

int32_t CElementBlock::GetItemTypeAt(int32_t pos, int32_t code) {
    switch (ResolveCode(pos, code)) {
        case item_unit::kItemStart: return CodeAt(pos + 1);
        // The end of an item mirrors its start: the type is at pos - 1 and the length in the two
        // units from pos - 3, so a position below 3 cannot end an item.
        case item_unit::kItemEnd: return pos >= 3 ? CodeAt(pos - 1) : -1;
        default: return -1;
    }
}

bool CElementBlock::ReadLength(int32_t pos, int32_t& length) {
    char16_t units[2] = {};
    if (store_ == nullptr || pos < 0 || store_->GetChars(pos, 2, units) != 2) {
        return false;
    }
    // Compared as unsigned, so a joined value with its top bit set is refused and does not become
    // a negative length.
    const uint32_t value = plat::JoinHalves(units[0], units[1]);
    if (value > static_cast<uint32_t>(kMaxItemLength)) {
        return false;
    }
    length = static_cast<int32_t>(value);
    return true;
}

// Anything that is not a sound item counts as one unit, so a walk can step over it. With 100 units
// in the store, an item at 90 may be at most 9 long, ending at 98 before the end-of-text unit at
// 99.
int32_t CElementBlock::GetItemLengthAt(int32_t pos, int32_t code) {
    int32_t length = 0;
    if (ResolveCode(pos, code) != item_unit::kItemStart || !ReadLength(pos + 2, length)) {
        return 1;
    }
    // The item must fit its type's least length and end before the end-of-text unit.
    const bool sound = length >= MinItemLength(CodeAt(pos + 1)) && length <= store_->GetCount() - 1 - pos;
    return sound ? length : 1;
}

int32_t CElementBlock::GetItemLengthEndingAt(int32_t pos, int32_t code) {
    int32_t length = 0;
    const int32_t unit = ResolveCode(pos, code);
    if (unit == item_unit::kItemEnd && pos >= 3 && ReadLength(pos - 3, length)) {
        // The limit of pos + 1 keeps the start from falling below 0: an item ending at 9 may be 10
        // long and then starts at 0.
        return length >= kEndMarkLength && length <= pos + 1 ? length : 1;
    }
    if (unit == item_unit::kParamItemEnd && pos >= kParamItemLength - 1 && ReadLength(pos - 4, length)) {
        return length == kParamItemLength ? length : 1;
    }
    return 1;
}

CTextAttrRecord HyperlinkRecord() {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.CharColor = kHyperlinkColor;
    record.DecoColor = kHyperlinkColor;
    record.SetUnderLine(kHyperlinkUnderLine);
    return record;
}

void CFieldNesting::Enter(int32_t kind, int32_t pos, const CTextAttrRecord& record) {
    // Fields beyond the limit are only counted, so that a later Leave can be matched with its
    // Enter.
    if (static_cast<int32_t>(outermostFirst_.size()) >= kMaxFieldNesting) {
        ++overflow_;
        return;
    }
    const CTextAttrRecord own = kind == kHyperlinkKind ? HyperlinkRecord() : record;
    outermostFirst_.push_back(own);
    innermostFirst_.insert(innermostFirst_.begin(), own);
    kinds_.push_back(kind);
    positions_.push_back(pos);
    // The innermost field alone decides recordsApply_; a blank record there clears it even if an
    // outer field has attributes.
    recordsApply_ = !IsBlankTextRecord(own);
}

void CFieldNesting::Leave() {
    // The fields counted in overflow_ are the innermost ones, so they are left first and the
    // stored ones stay.
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (outermostFirst_.empty()) {
        return;
    }
    outermostFirst_.pop_back();
    innermostFirst_.erase(innermostFirst_.begin());
    kinds_.pop_back();
    positions_.pop_back();
    recordsApply_ = !outermostFirst_.empty() && !IsBlankTextRecord(outermostFirst_.back());
}

void CFieldNesting::LeaveAll() {
    outermostFirst_.clear();
    innermostFirst_.clear();
    kinds_.clear();
    positions_.clear();
    overflow_ = 0;
    recordsApply_ = false;
}

CCharPosition::CCharPosition(ITextDocument& model, const AreaDescriptor& area) : model_(model), area_(area) {}

CCharPosition::~CCharPosition() = default;

void CCharPosition::Bind(CTextStore* store) {
    store_ = store;
    elements_.Bind(store);
    nesting_.LeaveAll();
    windowFirst_ = -1;
    windowCount_ = 0;
}

CTextFieldAccess* CCharPosition::GetFieldAccess() {
    if (!fieldAccess_) {
        fieldAccess_ = std::make_unique<CTextFieldAccess>(area_, &model_);
        if (!fieldAccess_->Rebind()) {
            // A failed Rebind drops the object, so the next call tries again.
            fieldAccess_.reset();
        }
    }
    return fieldAccess_.get();
}

bool CCharPosition::EnterField(int32_t pos) {
    CTextFieldAccess* access = GetFieldAccess();
    if (access == nullptr) {
        return false;
    }
    const uint16_t kind = access->GetFieldKind(pos);
    if (kind == 0xFFFF) {
        return false;  // no field item starts there
    }
    char16_t unit = 0;
    CTextAttrRecord record;
    (void)elements_.ReadElement(pos, unit, record);  // outside the store: the blank record
    nesting_.Enter(kind, pos, record);
    return true;
}

// The search finds the innermost field first but the stack is filled from the outermost, so the
// starts are collected and then entered in reverse: starts found as 40 and 10 are entered as 10
// and 40. When depth exceeds the limit, the outer fields are left out.
void CCharPosition::NestAt(int32_t pos, int32_t depth) {
    nesting_.LeaveAll();
    CTextFieldAccess* access = GetFieldAccess();
    if (access == nullptr || depth <= 0) {
        return;
    }
    int32_t starts[kMaxFieldNesting];
    int32_t found = 0;
    const int32_t wanted = std::min(depth, kMaxFieldNesting);
    for (int32_t at = pos; found < wanted && at >= 0; ++found) {
        const int32_t start = access->FindEnclosingField(at);
        if (start < 0) {
            break;
        }
        starts[found] = start;
        at = start - 1;
    }
    while (found > 0) {
        (void)EnterField(starts[--found]);
    }
}

char16_t CCharPosition::WalkUnit(int32_t pos, bool backward) {
    if (pos < windowFirst_ || pos >= windowFirst_ + windowCount_) {
        // A backward walk loads the window that ends at pos, so the next lower positions are
        // already in it; with a window of 8, position 20 loads 13 to 20.
        const int32_t first = backward ? std::max(pos - kWalkWindow + 1, 0) : pos;
        windowCount_ = store_ != nullptr && pos >= 0 ? store_->GetChars(first, kWalkWindow, window_) : 0;
        windowFirst_ = first;
        if (windowCount_ <= pos - first) {
            windowCount_ = 0;
            return 0;
        }
    }
    return window_[pos - windowFirst_];
}

bool CCharPosition::WalkToPosition(int32_t to, int32_t from) {
    // WalkBackward uses fieldAccess_ directly, so the access must exist before the walk starts.
    if (store_ == nullptr || GetFieldAccess() == nullptr) {
        return false;
    }
    // Nothing lies past the end-of-text unit: a far target walks no further than the text.
    const int32_t end = store_->GetCount();
    to = std::min(to, end);
    from = std::min(from, end);
    const bool changed = to > from ? WalkForward(to, from) : WalkBackward(to, from);
    windowFirst_ = -1;
    windowCount_ = 0;
    return changed;
}

bool CCharPosition::WalkForward(int32_t to, int32_t from) {
    const auto paramStartsAt = [this](int32_t pos) {
        return WalkUnit(pos) == item_unit::kItemStart && WalkUnit(pos + 1) == item_type::kParam;
    };
    bool changed = false;
    for (int32_t p = from; p < to;) {
        const char16_t unit = WalkUnit(p);
        if (unit == item_unit::kItemStart) {
            const int32_t length = elements_.GetItemLengthAt(p, unit);
            // A field is entered at its item and not at its parameter, so a target inside the item
            // already counts as enclosed.
            if (length > 1 && WalkUnit(p + 1) == item_type::kField && paramStartsAt(p + length)) {
                changed |= EnterField(p);
            }
            p += length;
        } else if (unit == item_unit::kEndMarkStart && WalkUnit(p + 4) == item_unit::kItemEnd &&
                   WalkUnit(p + 1) == kEndMarkLength) {
            // An end mark closes one parameter. If another parameter header follows, the text goes
            // on in the same field; otherwise the field ends here.
            if (!paramStartsAt(p + kEndMarkLength) && nesting_.Depth() > 0) {
                nesting_.Leave();
                changed = true;
            }
            p += kEndMarkLength;
        } else {
            ++p;
        }
    }
    return changed;
}

bool CCharPosition::WalkBackward(int32_t to, int32_t from) {
    bool changed = false;
    // Going backward, the end mark of an outer field is met before that of a field nested in it,
    // so fields are entered outermost first here too.
    for (int32_t p = from - 1; p >= to;) {
        const char16_t unit = WalkUnit(p, true);
        const int32_t length =
            unit == item_unit::kItemEnd || unit == item_unit::kParamItemEnd ? elements_.GetItemLengthEndingAt(p, unit) : 1;
        if (length <= 1) {
            --p;
            continue;
        }
        const int32_t start = p - length + 1;
        if (start < to) {
            break;  // the item holds the target: it stays as the forward walk left it
        }
        if (unit == item_unit::kItemEnd) {
            if (WalkUnit(start) == item_unit::kEndMarkStart &&
                !(WalkUnit(p + 1) == item_unit::kItemStart && WalkUnit(p + 2) == item_type::kParam)) {
                // Back into the last parameter of a field: the field encloses the target again.
                const int32_t field = fieldAccess_->FindFieldStartBackward(p);
                changed |= field >= 0 && EnterField(field);
            }
            p = start - 1;
            continue;
        }
        // The header of a parameter: the field's first one leaves the field with its item.
        const bool afterEndMark = start >= kEndMarkLength && WalkUnit(start - 1) == item_unit::kItemEnd &&
                                  WalkUnit(start - kEndMarkLength) == item_unit::kEndMarkStart;
        // After an end mark this header opens a later parameter, so the walk is still inside the
        // same field.
        if (afterEndMark) {
            p = start - 1;
            continue;
        }
        const int32_t fieldLength = start >= 1 ? elements_.GetItemLengthEndingAt(start - 1, 0) : 1;
        const int32_t fieldStart = start - fieldLength;
        // With the header at 30 and a field item of 12 units, the field starts at 18: a target of
        // 20 keeps the field entered, while a target of 18 leaves it and p becomes 17.
        if (fieldLength > 1 && fieldStart < to) {
            break;  // the target lies in the field item: the field stays entered
        }
        if (nesting_.Depth() > 0) {
            nesting_.Leave();
            changed = true;
        }
        p = fieldLength > 1 ? fieldStart - 1 : start - 1;
    }
    return changed;
}

// The field item's own record is asked first, then the parameter item that SkipFieldHeader finds;
// 0xFFFF means no field at pos or no style in either record.
uint16_t CCharPosition::FieldResultStyleId(int32_t pos) {
    constexpr uint16_t kNoStyle = 0xFFFF;
    CTextFieldAccess* access = GetFieldAccess();
    if (access == nullptr || !access->IsFieldAt(pos)) {
        return kNoStyle;
    }
    char16_t unit = 0;
    CTextAttrRecord record;
    if (elements_.ReadElement(pos, unit, record) && record.StyleFormatId != kNoStyle) {
        return record.StyleFormatId;
    }
    const int32_t param = access->SkipFieldHeader(pos);
    if (param > 0 && access->IsParamItemAt(param) && elements_.ReadElement(param, unit, record)) {
        return record.StyleFormatId;
    }
    return kNoStyle;
}

}  // namespace vlk
