/*
 * Reads, edits and finds field items through a cursor that holds a position and a copy of the
 * item's header. Open fills that copy, Create ends in Open, and FindNext scans the store in chunks
 * and hands its hit to Open, while the parameter methods start from the stored position. Nothing
 * refreshes the copy when the text changes, so after an edit before or inside the item the cursor
 * must be opened again. Parameter edits lie behind the item and leave it valid.
 */
#include "control/textstore/field_item.h"

#include <algorithm>

#include "control/textstore/item_run_builder.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

void CFieldItem::Init(CTextStore* store) {
    store_ = store;
    Detach();
}

void CFieldItem::Detach() {
    position_ = -1;
    kind_ = -1;
    word_ = -1;
    flags_ = 0;
    itemLength_ = 0;
    dataLength_ = 0;
}

// Detaching first means that a failed open leaves nothing attached, not the earlier field.
int32_t CFieldItem::Open(int32_t pos) {
    Detach();
    CTextFieldAccess access(store_, nullptr);
    const int32_t length = access.GetFieldInt(pos);
    char16_t units[kFieldItemBaseLength] = {};
    if (length < 0 || store_->GetChars(pos, kFieldItemBaseLength, units) != kFieldItemBaseLength) return 0;
    position_ = pos;
    // Units 0 to 3 hold the item start, the type and the two halves of the length; the field's own
    // header follows in units 4 to 7.
    kind_ = units[4];
    word_ = units[5];
    flags_ = plat::JoinHalves(units[6], units[7]);
    itemLength_ = length;
    // An item of 20 units has 8 data units: they start at unit 8, and the last 4 units of the item
    // stand behind them.
    dataLength_ = length - kFieldItemBaseLength;
    return 1;
}

int32_t CFieldItem::Create(int32_t pos, uint16_t kind, uint32_t flags, uint16_t word, int32_t n, const char16_t* data,
                           const CTextAttrRecord* records, int32_t& length) {
    n = std::max(n, 0);
    length = kFieldItemBaseLength + n;
    if (store_ == nullptr || n > kMaxItemLength - kFieldItemBaseLength || (n > 0 && data == nullptr)) return 0;
    // The low half goes first, as Open joins them: flags 0x300D87 become the units 0x0D87 and
    // 0x0030.
    const char16_t head[4] = {kind, word, plat::LowHalf(flags), plat::HighHalf(flags)};
    CItemRunBuilder run;
    AddFramedItem(run, item_type::kField, head, 4, data, n, records, CTextAttrRecord::Blank());
    if (run.InsertInto(*store_, pos) != length) return 0;
    if (Open(pos) == 0) {
        static_cast<void>(store_->DeleteChars(pos, length));  // rollback of the units just inserted
        return 0;
    }
    return 1;
}

int32_t CFieldItem::ReadData(int32_t offset, int32_t n, char16_t* buffer, CTextAttrRecord* records) {
    // The sum is taken in 64 bits, so a large offset plus a large count cannot wrap and pass the
    // range test.
    if (!IsAttached() || offset < 0 || n < 0 || static_cast<int64_t>(offset) + n > dataLength_) return 0;
    if (n == 0) return 1;
    const int32_t from = position_ + 8 + offset;
    if (store_->GetChars(from, n, buffer) != n) return 0;
    return records == nullptr || store_->GetCharAttrs(from, n, records) == n ? 1 : 0;
}

int32_t CFieldItem::EndOfParams() {
    if (!IsAttached()) return -1;
    CTextFieldAccess access(store_, nullptr);
    return access.SkipFieldAndParams(position_);
}

int32_t CFieldItem::FindParam(uint16_t key, int32_t& pos) {
    pos = -1;
    if (!IsAttached()) return 0;
    CTextFieldAccess access(store_, nullptr);
    int32_t p = position_ + itemLength_;
    while (access.IsParamItemAt(p)) {
        const uint16_t paramKey = access.GetParamKey(p);
        // Ascending keys let the walk stop early. With keys 2 and 5, a search for 3 returns 0 with
        // pos at parameter 5, and a search for 9 returns 0 with pos behind the last one.
        if (paramKey >= key) {
            pos = p;
            return paramKey == key ? 1 : 0;
        }
        const int32_t length = access.GetParamLength(p);
        if (length < 0) return 0;  // damaged: no place to report
        p += length;
    }
    pos = p;
    return 0;
}

int32_t CFieldItem::SetParam(uint16_t key, uint16_t flags, int32_t n, const char16_t* text,
                             const CTextAttrRecord* records, int32_t& delta) {
    delta = 0;
    n = std::max(n, 0);
    if (n > 0 && text == nullptr) return 0;
    int32_t param = -1;
    const bool found = FindParam(key, param) != 0;
    // FindParam returns 0 both for a missing key and for a failure; only the negative position
    // tells that there is no place to insert.
    if (param < 0) return 0;
    const CTextAttrRecord& blank = CTextAttrRecord::Blank();
    if (!found) {
        CItemRunBuilder run;
        AddParamItem(run, key, flags, blank, nullptr);
        run.AddUnits(text, n, records, blank);
        AddEndMark(run);
        delta = run.InsertInto(*store_, param);
        return delta != 0 ? 1 : 0;
    }
    CTextFieldAccess access(store_, nullptr);
    const int32_t oldText = access.GetParamLength(param) - kParamFrameLength;
    if (oldText < 0) return 0;
    // The new text goes in before the old one is deleted, so that a refused insertion leaves
    // the parameter as it was.
    const int32_t textStart = param + kParamItemLength;
    CItemRunBuilder run;
    run.AddUnits(text, n, records, blank);
    if (n > 0 && run.InsertInto(*store_, textStart) != n) return 0;
    // The insertion has pushed the old text n units on, so it now starts at textStart + n.
    if (oldText > 0 && store_->DeleteChars(textStart + n, oldText) != oldText) {
        if (n > 0) static_cast<void>(store_->DeleteChars(textStart, n));  // rollback of the units just inserted
        return 0;
    }
    uint16_t oldFlags = 0;
    // The flags are written last because they change no length, and both text steps can still fail
    // before this.
    if (access.GetParamFlags(param, oldFlags) != 0 && oldFlags != flags) {
        const char16_t unit = flags;
        static_cast<void>(store_->SetChars(param + 5, 1, &unit));  // the unit lies inside the item
    }
    // Replacing 5 units of text by 3 gives a delta of -2; the parameter's frame stays and does not
    // count.
    delta = n - oldText;
    return 1;
}

int32_t CFieldItem::Delete(int32_t& length) {
    length = 0;
    const int32_t end = EndOfParams();
    if (end < 0) return 0;
    // The range is measured before anything is deleted, so a parameter that cannot be measured
    // leaves the field untouched.
    const int32_t deleted = store_->DeleteChars(position_, end - position_);
    if (deleted != end - position_) return 0;
    length = deleted;
    Detach();
    return 1;
}

int32_t CFieldItem::FindNext(int32_t pos, int32_t end, int32_t includeStart) {
    Detach();
    if (store_ == nullptr) return 0;
    const int32_t textLength = store_->GetCount();
    char16_t chunk[kFindChunk];
    for (int32_t p = std::max(pos, 0); p < textLength;) {
        const int32_t chunkStart = p;
        const int32_t got = store_->GetChars(chunkStart, std::min(kFindChunk, textLength - chunkStart), chunk);
        if (got <= 0) return 0;
        while (p < chunkStart + got) {
            const int32_t i = p - chunkStart;
            const char16_t unit = chunk[i];
            if (unit == item_unit::kEndOfText) return 0;
            if (unit == item_unit::kEndMarkStart) {
                p += kEndMarkLength;
                continue;
            }
            if (unit != item_unit::kItemStart) {
                p += 1;
                continue;
            }
            // An item whose header passes the chunk is read again at the start of the next.
            if (i + 3 >= got) {
                // With a full chunk of 128 units, an item starting at unit 126 has its length
                // outside the chunk; p stays on it and the next read begins there. At the end of
                // the text no more units can come, so the search ends.
                if (chunkStart + got >= textLength) return 0;
                break;
            }
            const uint16_t type = chunk[i + 1];
            if (type == item_type::kField && (p != pos || includeStart != 0)) return Open(p);
            // Only the parameter's opening item is stepped over, not its text, so fields nested
            // inside a parameter are found too.
            if (type == item_type::kParam) {
                p += kParamItemLength;
                continue;
            }
            const int64_t length = plat::JoinHalves(chunk[i + 2], chunk[i + 3]);
            // A length below the type's minimum could stall the scan, and an item may not reach
            // over the last unit of the text.
            if (length < MinItemLength(type) || p + length > textLength - 1) return 0;  // damaged
            p += static_cast<int32_t>(length);
        }
        // The limit is tested only here, so a field that starts at or after end can still be
        // attached when it lies in the same chunk.
        if (end != -1 && p >= end) return 0;
    }
    return 0;
}

int32_t CFieldItem::FindNextOfKind(int32_t pos, int32_t end, uint16_t kind, int32_t includeStart) {
    // The old position is passed by value, so it survives the Detach at the start of FindNext;
    // includeStart 0 then keeps the search from finding the same field again.
    for (int32_t found = FindNext(pos, end, includeStart); found != 0;
         found = FindNext(position_, end, 0)) {
        if (kind_ == kind) return 1;
        if (end != -1 && position_ >= end) break;
    }
    Detach();
    return 0;
}

int32_t CFieldItem::ReadFieldDataInt(CTextStore* store, int32_t pos) {
    CFieldItem item(store);
    char16_t data[2] = {};
    // A field with fewer than two data units fails in ReadData and gives -1 as well.
    if (item.Open(pos) == 0 || item.ReadData(0, 2, data, nullptr) == 0) return -1;
    return static_cast<int32_t>(plat::JoinHalves(data[0], data[1]));
}

}  // namespace vlk
