// Parameters of fields: finding them by key, reading and writing their flags and texts, and
// adding, replacing and removing them.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "control/textstore/item_run_builder.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// Collects a parameter text into the caller's buffer, NUL-terminated, with one record per unit
// when records are asked for; units past the buffer's capacity are dropped. Without a buffer it
// only counts.
class ParamTextSink {
public:
    // One unit of the capacity is held back for the NUL, so a capacity of 4 keeps at most 3 units.
    ParamTextSink(CTextStore& store, char16_t* buffer, int32_t capacity, CTextAttrRecord* records)
        : store_(store), buffer_(buffer), records_(records), limit_(capacity - 1) {
        if (buffer_ != nullptr) buffer_[0] = 0;
    }
    // Once the limit is reached, further units are ignored, and that is no error: with capacity 4,
    // "abcde" leaves "abc" and a count of 3. The record slot is filled before count_ moves on, so
    // records_[i] always describes buffer_[i].
    void Add(int32_t pos, char16_t unit) {
        if (count_ >= limit_) return;
        if (buffer_ == nullptr) {
            ++count_;
            return;
        }
        // out of range gives a blank record
        if (records_ != nullptr) static_cast<void>(store_.GetCharAttr(pos, records_[count_]));
        buffer_[count_++] = unit;
        buffer_[count_] = 0;
    }
    int32_t Count() const { return count_; }

private:
    CTextStore& store_;
    char16_t* buffer_;
    CTextAttrRecord* records_;
    int32_t limit_;
    int32_t count_ = 0;
};

bool IsParamAt(CStoreUnitCursor& cursor, int32_t pos) { return item_scan::IsItemAt(cursor, pos, item_type::kParam); }

}  // namespace

// The key is unit 4 of a parameter item and the flags are unit 5. Nothing here checks that pos is
// such an item, and the 0 returned without a store looks the same as a key of 0.
uint16_t CTextFieldAccess::GetParamKey(int32_t pos) {
    return store_ != nullptr ? static_cast<uint16_t>(store_->GetChar(pos + 4)) : 0;
}

// On failure flags keeps the caller's value. Only the index is checked, not that a parameter
// starts at pos.
int32_t CTextFieldAccess::GetParamFlags(int32_t pos, uint16_t& flags) {
    if (store_ == nullptr || !store_->IsValidIndex(pos + 5)) return 0;
    flags = static_cast<uint16_t>(store_->GetChar(pos + 5));
    return 1;
}

// Steps from parameter to parameter by whole lengths, so parameters of fields nested in a
// parameter's text are never matched. If a key occurs twice the first one wins. A key of -1 equals
// no 16-bit unit and finds nothing here, unlike in LocateParam.
int32_t CTextFieldAccess::FindParam(int32_t pos, int32_t key) {
    int32_t p = SkipFieldHeader(pos);
    if (p < 0) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    while (IsParamAt(cursor, p)) {
        if (cursor.UnitAt(p + 4) == key) return p;
        const int32_t length = ParamLengthAt(cursor, p, 0);
        if (length < 0) return -1;
        p += length;
    }
    return -1;
}

// A parameter comes after its field item, so position 0 is free to mean "not found".
int32_t CTextFieldAccess::FindParamByKey(int32_t pos, int32_t key) {
    const int32_t found = FindParam(pos, key);
    return found < 0 ? 0 : found;
}

// Accepts three kinds of position: a field item, a parameter item, or the start of an end mark,
// which leads back to the parameter it closes. The search then runs forward only, so from a
// parameter or end mark the earlier parameters of the field are not seen. A key of -1 takes the
// parameter where the walk starts.
int32_t CTextFieldAccess::LocateParam(int32_t pos, int32_t key) {
    if (store_ == nullptr || pos < 0) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    int32_t p = -1;
    if (item_scan::IsItemAt(cursor, pos, item_type::kField)) {
        p = SkipFieldHeader(pos);
    } else if (IsParamAt(cursor, pos)) {
        p = pos;
    } else if (cursor.UnitAt(pos) == item_unit::kEndMarkStart) {
        // The backward lookup is given the last unit of the end mark, while pos is its first.
        p = ParamStartFromEndMark(pos + kEndMarkLength - 1);
    }
    while (p >= 0 && IsParamAt(cursor, p)) {
        if (key == -1 || cursor.UnitAt(p + 4) == key) return p;
        const int32_t length = ParamLengthAt(cursor, p, 0);
        p = length < 0 ? -1 : p + length;
    }
    return -1;
}

int32_t CTextFieldAccess::GetParamValue(int32_t pos, uint16_t& flags, int32_t key) {
    const int32_t param = LocateParam(pos, key);
    if (param < 0) return 0;
    flags = static_cast<uint16_t>(store_->GetChar(param + 5));
    return 1;
}

// Overwrites the one flag unit in place, so no length changes and positions the caller holds stay
// valid.
int32_t CTextFieldAccess::SetParamValue(int32_t pos, uint16_t flags, int32_t key) {
    const int32_t param = LocateParam(pos, key);
    if (param < 0) return 0;
    const char16_t unit = flags;
    return store_->SetChars(param + 5, 1, &unit) == 1 ? 1 : 0;
}

// The length covers the whole parameter, with its item and end mark, not just the text. On a
// field, key -1 gives -1 and a missing key gives 0; on a parameter item the key is ignored.
int32_t CTextFieldAccess::GetParamLengthByKey(int32_t pos, int32_t key) {
    if (IsFieldAt(pos)) {
        if (key == -1) return -1;
        const int32_t param = FindParam(pos, key);
        return param < 0 ? 0 : GetParamLength(param);
    }
    return IsParamItemAt(pos) ? GetParamLength(pos) : 0;
}

int32_t CTextFieldAccess::GetParamText(int32_t pos, int32_t key, char16_t* buffer, int32_t capacity,
                                       CTextAttrRecord* records) {
    if (buffer == nullptr || capacity <= 0) return 0;
    // CollectParamText can return before it builds its sink, for instance when pos is no field, so
    // the buffer is terminated here first.
    buffer[0] = 0;
    return CollectParamText(pos, key, buffer, capacity, records);
}

// Runs the same walk as GetParamText without a buffer, so the count includes the text that nested
// fields contribute.
int32_t CTextFieldAccess::GetParamTextLength(int32_t pos, int32_t key) {
    return CollectParamText(pos, key, nullptr, INT32_MAX, nullptr);
}

// An empty optional means the field could not be walked. A missing parameter, an empty one and a
// position without a field all give an empty string.
std::optional<std::u16string> CTextFieldAccess::ReadParamText(int32_t pos, int32_t key) {
    const int32_t length = GetParamTextLength(pos, key);
    if (length <= 0) return length < 0 ? std::nullopt : std::optional<std::u16string>(std::u16string());
    // Room for the NUL that GetParamText writes; a length of the whole store still fits 32 bits.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int32_t read = GetParamText(pos, key, text.data(), length + 1, nullptr);
    if (read < 0) return std::nullopt;
    text.resize(static_cast<size_t>(std::min(read, length)));
    return text;
}

// Returns -1 when a length cannot be measured or an element is damaged; the buffer may then
// already hold part of the text. The walk does not stop at the first match, so the texts of
// several parameters with the same key are joined.
int32_t CTextFieldAccess::CollectParamText(int32_t pos, int32_t key, char16_t* buffer, int32_t capacity,
                                           CTextAttrRecord* records) {
    uint32_t flags = 0;
    if (GetFieldFlags(pos, flags) == 0 || (flags & kHasParams) == 0) return 0;
    ParamTextSink sink(*store_, buffer, capacity, records);
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);

    // Copies the units of one parameter text; a nested field shows the text of its first
    // parameter and of its later parameters with the key.
    auto copyText = [&](auto& self, int32_t start, int32_t end, int32_t depth) -> bool {
        for (int32_t p = start; p < end;) {
            const item_scan::Element element = item_scan::ReadElement(cursor, p);
            switch (element.kind) {
                case item_scan::ElementKind::kOrdinary:
                    sink.Add(p, cursor.UnitAt(p));
                    p += 1;
                    break;
                // End marks are stepped over and add nothing to the text.
                case item_scan::ElementKind::kEndMark:
                    p += element.length;
                    break;
                case item_scan::ElementKind::kParamItem: {
                    const int32_t length = ParamLengthAt(cursor, p, depth);
                    if (length < 0) return false;
                    if (cursor.UnitAt(p + 4) == key &&
                        !self(self, p + kParamItemLength, p + length - kEndMarkLength, depth)) {
                        return false;
                    }
                    p += length;
                    break;
                }
                case item_scan::ElementKind::kField: {
                    // Bounds the recursion, since each nested field goes one level deeper.
                    if (depth >= kMaxFieldNesting) return false;
                    int32_t q = p + element.length;
                    // For key 2, a nested field with parameters 1, 2 and 3 yields the texts of 1
                    // (as the first) and 2.
                    for (bool first = true; IsParamAt(cursor, q); first = false) {
                        const int32_t length = ParamLengthAt(cursor, q, depth + 1);
                        if (length < 0) return false;
                        if ((first || cursor.UnitAt(q + 4) == key) &&
                            !self(self, q + kParamItemLength, q + length - kEndMarkLength, depth + 1)) {
                            return false;
                        }
                        q += length;
                    }
                    p = q;
                    break;
                }
                default:
                    return false;
            }
        }
        return true;
    };

    for (int32_t p = SkipFieldHeader(pos); IsParamAt(cursor, p);) {
        const int32_t length = ParamLengthAt(cursor, p, 0);
        if (length < 0) return -1;
        if (cursor.UnitAt(p + 4) == key && !copyText(copyText, p + kParamItemLength, p + length - kEndMarkLength, 0)) {
            return -1;
        }
        p += length;
    }
    return sink.Count();
}

// Writes only the item that opens a parameter. The caller has to supply the closing end mark, as
// WrapTextInField does by inserting it first, behind the text.
int32_t CTextFieldAccess::InsertParamItem(int32_t pos, uint16_t key, uint16_t flags, const CTextAttrRecord* record,
                                          const uint16_t* fonts) {
    if (store_ == nullptr) return 0;
    CItemRunBuilder run;
    AddParamItem(run, key, flags, record != nullptr ? *record : CTextAttrRecord::Blank(), fonts);
    return run.InsertInto(*store_, pos) == kParamItemLength ? kParamItemLength : 0;
}

int32_t CTextFieldAccess::InsertEndMark(int32_t pos) {
    if (store_ == nullptr) return 0;
    CItemRunBuilder run;
    AddEndMark(run);
    return run.InsertInto(*store_, pos) == kEndMarkLength ? kEndMarkLength : 0;
}

int32_t CTextFieldAccess::ParamInsertPlace(int32_t pos, uint16_t key) {
    int32_t p = SkipFieldHeader(pos);
    if (p < 0) return -1;
    // After the first parameter with the greatest key not above key; keys with bit 15 set go
    // right after the field item.
    int32_t place = p;
    if (key & 0x8000) return place;
    int32_t bestKey = -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    while (IsParamAt(cursor, p)) {
        const int32_t length = ParamLengthAt(cursor, p, 0);
        if (length < 0) return -1;
        const int32_t paramKey = cursor.UnitAt(p + 4);
        // With parameters 1, 3, 5 and key 4, the place moves behind 1, then behind 3, and 5 is too
        // large. The strict comparison with bestKey keeps the place behind the first of two equal
        // keys. If all keys are greater, the place stays in front of the first parameter.
        if (paramKey <= key && paramKey > bestKey) {
            bestKey = paramKey;
            place = p + length;
        }
        p += length;
    }
    return place;
}

int32_t CTextFieldAccess::InsertParamRun(int32_t pos, uint16_t key, uint16_t flags, int32_t n, const char16_t* text,
                                         const CTextAttrRecord* records, const CTextAttrRecord* record,
                                         const uint16_t* fonts) {
    // InsertParamRunAt does not check the length and text itself, so they are checked here.
    if (n < 0 || (n > 0 && text == nullptr)) return 0;
    const int32_t place = ParamInsertPlace(pos, key);
    if (place < 0) return 0;
    return InsertParamRunAt(place, key, flags, n, text, records, record, fonts);
}

// The place must be a boundary between parameters, or right behind the field item; it is not
// verified. Item, text and end mark go in through one insertion, so there are no separate pieces
// to roll back as in WrapTextInField.
int32_t CTextFieldAccess::InsertParamRunAt(int32_t place, uint16_t key, uint16_t flags, int32_t n,
                                           const char16_t* text, const CTextAttrRecord* records,
                                           const CTextAttrRecord* record, const uint16_t* fonts) {
    const CTextAttrRecord& textRecord = record != nullptr ? *record : CTextAttrRecord::Blank();
    CItemRunBuilder run;
    AddParamItem(run, key, flags, textRecord, fonts);
    run.AddUnits(text, n, records, textRecord);
    AddEndMark(run);
    return run.InsertInto(*store_, place);
}

int32_t CTextFieldAccess::InsertParam(int32_t pos, uint16_t key, uint16_t flags, int32_t n, const char16_t* text,
                                      const CTextAttrRecord* record, const uint16_t* fonts) {
    return InsertParamRun(pos, key, flags, n, text, nullptr, record, fonts);
}

int32_t CTextFieldAccess::InsertParamText(int32_t pos, uint16_t key, uint16_t flags, int32_t n, const char16_t* text,
                                          const CTextAttrRecord* records, const CTextAttrRecord* record,
                                          const uint16_t* fonts) {
    return InsertParamRun(pos, key, flags, n, text, records, record, fonts);
}

// The length spans item, text and end mark, so one deletion removes the whole parameter. The field
// item's own flags are not touched.
int32_t CTextFieldAccess::DeleteParam(int32_t pos, int32_t key) {
    const int32_t param = FindParam(pos, key);
    if (param < 0) return 0;
    const int32_t length = GetParamLength(param);
    if (length < 0) return 0;
    return store_->DeleteChars(param, length) == length ? length : 0;
}

// Returns the units inserted, not the net change: replacing a parameter of 20 units by one of 23
// returns 23. The records array is read from its start for the item, the text and the end mark
// alike, so when given it must cover the longest of the three.
int32_t CTextFieldAccess::ReplaceParamText(int32_t pos, uint16_t key, uint16_t flags, int32_t n, const char16_t* text,
                                           const CTextAttrRecord* records, const uint16_t* fonts) {
    if (n < 0 || (n > 0 && text == nullptr)) return 0;
    const int32_t param = FindParam(pos, key);
    if (param < 0) {
        // Here records is passed as a single record, so its first entry serves the whole new
        // parameter, and fonts are used only when records are given.
        return InsertParam(pos, key, flags, n, text, records, records != nullptr ? fonts : nullptr);
    }
    const int32_t oldLength = GetParamLength(param);
    char16_t header[kParamItemLength] = {};
    if (oldLength < 0 || store_->GetChars(param, kParamItemLength, header) != kParamItemLength) return 0;
    // The other units of the old item, its key among them, are carried over; only the flags
    // change.
    header[5] = flags;

    // The new parameter goes in before the old one is deleted, so that a refused insertion
    // leaves the text as it was.
    const CTextAttrRecord& blank = CTextAttrRecord::Blank();
    CItemRunBuilder run;
    run.AddUnits(header, kParamItemLength, records, blank);
    if (fonts != nullptr && !run.Failed()) {
        // The fonts sit in the records of the item's first four units, where ReadParamFormat reads
        // them back.
        for (int32_t i = 0; i < 4; ++i) run.RecordAt(i).Font = fonts[i];
    }
    run.AddUnits(text, n, records, blank);
    const int32_t endMarkStart = run.Size();
    AddEndMark(run);
    if (records != nullptr && !run.Failed()) {
        for (int32_t i = 0; i < kEndMarkLength; ++i) run.RecordAt(endMarkStart + i) = records[i];
    }
    const int32_t inserted = run.InsertInto(*store_, param);
    if (inserted == 0) return 0;
    // The insertion pushed the old parameter back, so it now starts at param + inserted.
    if (store_->DeleteChars(param + inserted, oldLength) != oldLength) {
        static_cast<void>(store_->DeleteChars(param, inserted));  // rollback of the units just inserted
        return 0;
    }
    return inserted;
}

}  // namespace vlk
