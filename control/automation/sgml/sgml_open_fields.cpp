// The SGML callback object's slots on the field items of the text the caret is in, where SGML
// tags live (kind 63), and the moves between tags (see sgml_open.h). Positions are checked
// against that text first; the field scanners step by no length that does not fit it.

#include <algorithm>
#include <new>
#include <vector>

#include "control/automation/sgml/sgml_body.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/util/global_memory.h"

namespace vlk {

namespace {

// PreviousTag and NextTag look for this kind alone; the FindFieldOfKind slots take the kind from
// the library instead.
constexpr uint16_t kTagKind = 63;

// The field access of the caret's text, when pos lies inside that text.
CTextFieldAccess* FieldsAt(CSgmlBody& body, int32_t pos) {
    // The caret decides which text this is, so the same number can name another place once the
    // caret has moved to a different text. The slots that append use BodyFields instead.
    CTextFieldAccess* fields = body.CaretFields();
    if (fields == nullptr || fields->GetStore() == nullptr) return nullptr;
    // The end of the text is not a valid position here: with 20 units, 0 to 19 pass and 20 does
    // not. A caret of -1, which the callers use for a missing editor, fails the same test.
    return pos >= 0 && pos < fields->GetStore()->GetCount() ? fields : nullptr;
}

// A query of the field access at pos, or `none` when pos is outside the caret's text.
template <class Result, class Query>
Result QueryFieldsAt(const CSGMLOpen& open, int32_t pos, Result none, Query query) {
    // The body object stays alive until the query has run. `none` fixes the result type, so it
    // must have the type the slot returns; a plain int for a 16-bit slot would change the
    // template's result.
    CSgmlBody body(open);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    return fields != nullptr ? static_cast<Result>(query(*fields)) : none;
}

// Moves the caret of the body to a tag found; 1 when it went there.
int32_t MoveCaretTo(const CSgmlBody& body, int32_t index) {
    // Needs a body with an editor. PreviousTag and NextTag meet this because a missing editor
    // gives them the caret -1, and FieldsAt has then already turned them back.
    return body.Edit()->GetCaret().MoveToCharIndex(index, 2, 0) != 0 ? 1 : 0;
}

// A field item from the library's descriptor: its flags are the item's word, its 32-bit value
// the item's flag word.
int32_t InsertDescribedField(CTextFieldAccess& fields, int32_t pos, const plat::SgmlFieldDesc& field) {
    const CTextAttrRecord record = SgmlRecordOrDefault(field.record);
    return fields.InsertFieldItem(pos, field.kind, static_cast<uint32_t>(field.value), field.flags, field.data,
                                  field.dataLength, &record);
}

// A 7-unit parameter item from the library's descriptor, default records, with its four values.
int32_t InsertDescribedParamItem(CTextFieldAccess& fields, int32_t pos, const plat::SgmlParamDesc& param) {
    return fields.InsertParamItem(pos, param.key, param.value, nullptr, param.itemValues);
}

// The units a field of the descriptor with its parameters takes; -1 for a bad length or
// address among them.
int64_t SgmlFieldUnits(const plat::SgmlFieldDesc& field, int32_t paramCount, const plat::SgmlParamDesc* params) {
    // Counts the room a whole field needs before anything is inserted. A field with 4 units of
    // data and one parameter with 3 units of text takes 12 + 4 + 7 + 3 + 5 = 31 units.
    constexpr int64_t kFieldHeader = 12;
    constexpr int64_t kParamFrame = 7 + 5;  // the parameter item and its end mark
    // A null address is allowed as long as its length or count is 0, so a field without data or
    // parameters needs no dummy pointer.
    if (field.dataLength < 0 || (field.dataLength > 0 && field.data == nullptr) || paramCount < 0 ||
        (paramCount > 0 && params == nullptr)) {
        return -1;
    }
    int64_t units = kFieldHeader + field.dataLength;
    for (int32_t i = 0; i < paramCount; ++i) {
        const plat::SgmlParamDesc& param = params[i];
        if (param.textLength < 0 || (param.textLength > 0 && param.text == nullptr)) return -1;
        units += kParamFrame + param.textLength;
        // Tested on each turn, so a huge parameter count ends the loop early: every parameter adds
        // at least 12 units. The 64-bit sum cannot overflow on the way.
        if (units > CTextStore::kMaxCount) return -1;
    }
    return units;
}

// n units of text with one record each: `record` repeated, or the default record for null.
bool SgmlInsertText(CTextStore& store, int32_t pos, int32_t n, const char16_t* text,
                    const plat::SgmlCharRecord* record) {
    // An empty text counts as done before the address is looked at, so a parameter without text
    // may pass null.
    if (n == 0) return true;
    std::vector<CTextAttrRecord> records;
    try {
        records.assign(static_cast<size_t>(n), SgmlRecordOrDefault(record));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A smaller count than asked for is a failure to the caller, which then takes the parameter's
    // item out again.
    return store.InsertCharsWithAttrs(pos, n, text, records.data()) == n;
}

// One parameter in reading order at pos: its item (with the item record when honoured), its
// text (the text record repeated) and its end mark. The units inserted, or -1 with nothing
// left of it.
int32_t SgmlInsertParam(CTextFieldAccess& fields, int32_t pos, const plat::SgmlParamDesc& param, bool itemRecord) {
    // InsertFieldWithParams passes true and keeps the library's item record; the three slots that
    // add a single parameter pass false and get the default one.
    const CTextAttrRecord record = SgmlRecordOrDefault(itemRecord ? param.itemRecord : nullptr);
    if (fields.InsertParamItem(pos, param.key, param.value, &record, param.itemValues) != 7) return -1;
    CTextStore& store = *fields.GetStore();
    const plat::SgmlCharRecord* textRecord = param.textLength > 0 ? param.textRecord : nullptr;
    // The text starts right behind the 7-unit item. At position 100 with 3 units of text, the item
    // fills 100 to 106, the text 107 to 109 and the end mark 110 to 114.
    if (!SgmlInsertText(store, pos + 7, param.textLength, param.text, textRecord)) {
        static_cast<void>(store.DeleteChars(pos, 7));
        return -1;
    }
    if (fields.InsertEndMark(pos + 7 + param.textLength) != 5) {
        // Item and text both go, because a parameter without its end mark would make the field
        // scanners read on into the text behind it.
        static_cast<void>(store.DeleteChars(pos, 7 + param.textLength));
        return -1;
    }
    return 7 + param.textLength + 5;
}

// A field item from the descriptor and its parameters in reading order at pos. On a failure
// what went in is taken out again.
int32_t SgmlInsertFieldWithParams(CTextFieldAccess& fields, int32_t pos, const plat::SgmlFieldDesc& field,
                                  int32_t paramCount, const plat::SgmlParamDesc* params) {
    CTextStore* store = fields.GetStore();
    // The whole size is worked out and compared with the room left before the first insertion, so
    // a bad descriptor far down the list is turned down with the text unchanged.
    const int64_t units = SgmlFieldUnits(field, paramCount, params);
    if (store == nullptr || units < 0 || pos < 0 || pos >= store->GetCount() ||
        units > CTextStore::kMaxCount - store->GetCount()) {
        return CSGMLOpen::kNotDone;
    }
    int32_t at = pos;
    const int32_t item = InsertDescribedField(fields, at, field);
    if (item < 1) return CSGMLOpen::kNotDone;
    // `at` is the place for the next piece and also marks how much has gone in, which the cleanup
    // below relies on.
    at += item;
    for (int32_t i = 0; i < paramCount; ++i) {
        const int32_t inserted = SgmlInsertParam(fields, at, params[i], true);
        if (inserted < 0) {
            // The failed parameter has already removed itself, so only the units up to `at` remain
            // to be taken out. With a field of 14 units at 50 and one parameter of 15 in place,
            // `at` is 79 and 29 units are deleted from 50.
            static_cast<void>(store->DeleteChars(pos, at - pos));
            return CSGMLOpen::kNotDone;
        }
        at += inserted;
    }
    return CSGMLOpen::kDone;
}

// Where a parameter goes into the field at pos: after its header and at most `after` of its
// parameters; -1 when no field item starts at pos or its parameters run past the text.
int32_t SgmlParamPlace(CTextFieldAccess& fields, int32_t pos, int32_t after) {
    if (!fields.IsFieldAt(pos)) return -1;
    // GetFieldInt serves as the length of the field item in units; adding it to pos gives the
    // place of the first parameter.
    const int32_t item = fields.GetFieldInt(pos);
    if (item < 1) return -1;
    int32_t place = pos + item;
    // Stops at the first place where no parameter starts, so a count larger than the field has
    // simply means behind the last one. For an item of 14 units at 50 and parameters of 15 and 12,
    // counts of 0, 1 and 2 give 64, 79 and 91.
    for (int32_t i = 0; i < after && fields.IsParamItemAt(place); ++i) {
        const int32_t length = fields.GetParamLength(place);
        // A length below 1 would leave the place standing still or move it backwards, so the walk
        // gives up.
        if (length < 1) return -1;
        place += length;
    }
    return place;
}

// One parameter with default records inserted at the place: the end mark first, then its
// text and its item before it.
int32_t SgmlInsertParamAt(CSgmlBody& body, int32_t fieldPos, int32_t after, const plat::SgmlParamDesc* param) {
    CTextFieldAccess* fields = FieldsAt(body, fieldPos);
    if (fields == nullptr || param == nullptr) return CSGMLOpen::kRefused;
    const int32_t place = SgmlParamPlace(*fields, fieldPos, after);
    if (place < 0) return CSGMLOpen::kRefused;
    // Works on a copy so the library's descriptor keeps its record pointers. The copy is shallow:
    // its text and item values are still the library's memory and are read during this call only.
    plat::SgmlParamDesc plain = *param;
    plain.itemRecord = nullptr;
    plain.textRecord = nullptr;
    // The 12 units are the item (7) and the end mark (5) around the text. Comparing with the room
    // left, rather than adding to the count, avoids an overflow for a very long text.
    if (plain.textLength < 0 || (plain.textLength > 0 && plain.text == nullptr) ||
        int64_t{plain.textLength} + 12 > CTextStore::kMaxCount - fields->GetStore()->GetCount()) {
        return CSGMLOpen::kRefused;
    }
    return SgmlInsertParam(*fields, place, plain, false) > 0 ? CSGMLOpen::kDone : CSGMLOpen::kNotDone;
}

}  // namespace

int32_t CSGMLOpen::InsertFieldWithParams(int32_t pos, const plat::SgmlFieldDesc* field, int32_t paramCount,
                                         const plat::SgmlParamDesc* params) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    if (fields == nullptr || field == nullptr) return kNotDone;
    return SgmlInsertFieldWithParams(*fields, pos, *field, paramCount, params);
}

// The position is the body's length, and the shared helper still requires it to lie below the
// store's unit count.
int32_t CSGMLOpen::AppendFieldWithParams(const plat::SgmlFieldDesc* field, int32_t paramCount,
                                         const plat::SgmlParamDesc* params) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = body.BodyFields();
    if (fields == nullptr || field == nullptr) return kNotDone;
    return SgmlInsertFieldWithParams(*fields, body.Length(), *field, paramCount, params);
}

int32_t CSGMLOpen::InsertParamFirst(int32_t fieldPos, const plat::SgmlParamDesc* param) {
    CSgmlBody body(*this);
    return SgmlInsertParamAt(body, fieldPos, 0, param);
}

int32_t CSGMLOpen::InsertParamLast(int32_t fieldPos, const plat::SgmlParamDesc* param) {
    CSgmlBody body(*this);
    // The text's largest size stands in for "all of them": each parameter takes at least one unit,
    // so no field can hold more.
    return SgmlInsertParamAt(body, fieldPos, CTextStore::kMaxCount, param);
}

int32_t CSGMLOpen::InsertParamAfter(int32_t fieldPos, int32_t n, const plat::SgmlParamDesc* param) {
    CSgmlBody body(*this);
    // A negative n is treated as 0 and puts the parameter first; an n beyond the last parameter
    // puts it last.
    return SgmlInsertParamAt(body, fieldPos, n < 0 ? 0 : n, param);
}

int32_t CSGMLOpen::InsertFieldItemAtCaret(const plat::SgmlFieldDesc* field) {
    CSgmlBody body(*this);
    const int32_t caret = body.Edit() != nullptr ? body.Edit()->GetCaret().GetCharIndex() : -1;
    CTextFieldAccess* fields = FieldsAt(body, caret);
    // Called with no parameters just to check the data's length and address; the size it returns
    // is not used.
    if (fields == nullptr || field == nullptr || SgmlFieldUnits(*field, 0, nullptr) < 0) return kNotDone;
    plat::SgmlFieldDesc plain = *field;
    plain.record = nullptr;
    const int32_t inserted = InsertDescribedField(*fields, caret, plain);
    // Success is the number of units inserted here, not kDone, so callers have to test for a
    // result above zero.
    return inserted > 0 ? inserted : kNotDone;
}

int32_t CSGMLOpen::SetParam(int32_t fieldPos, int32_t key, int32_t value, int32_t textLength, const char16_t* text,
                            const plat::SgmlCharRecord* record, int32_t, int32_t) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, fieldPos);
    // The key is cut to 16 bits below, so one outside 0 to 65535 is turned down first; 65536 would
    // otherwise change the parameter with key 0.
    if (fields == nullptr || !fields->IsFieldAt(fieldPos) || key < 0 || key > 0xFFFF || textLength < 0 ||
        (textLength > 0 && text == nullptr) ||
        int64_t{textLength} + 12 > CTextStore::kMaxCount - fields->GetStore()->GetCount()) {
        return kNotDone;
    }
    // One record for every unit the parameter gets: its text, its end mark and its item.
    constexpr int32_t kItemUnits = 7;
    std::vector<CTextAttrRecord> records;
    try {
        // One array serves text, item and end mark, so it must be as long as the longest of them.
        // A text of 3 units still gets 7 records for the item, a text of 20 gets 20, and the
        // 5-unit end mark fits in both cases.
        records.assign(static_cast<size_t>(std::max(textLength, kItemUnits)), SgmlRecordOrDefault(record));
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
    // Unlike the key, the value is cut to its low 16 bits without a check: 65537 is stored as 1.
    const int32_t inserted = fields->ReplaceParamText(fieldPos, static_cast<uint16_t>(key),
                                                      static_cast<uint16_t>(value), textLength, text, records.data(),
                                                      nullptr);
    // The new text may be shorter than the old one, so the caret is brought back into the text
    // before returning, whatever the result.
    body.KeepCaretInside();
    return inserted > 0 ? inserted : kNotDone;
}

int32_t CSGMLOpen::InsertParamItem(int32_t pos, const plat::SgmlParamDesc* param) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    return fields != nullptr && param != nullptr ? InsertDescribedParamItem(*fields, pos, *param) : 0;
}

int32_t CSGMLOpen::AppendParamItem(const plat::SgmlParamDesc* param) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = body.BodyFields();
    if (fields == nullptr || param == nullptr) return kNotDone;
    // The append slots answer kDone or kNotDone, while the slots that insert the same item at a
    // position pass on the unit count, with 0 for a bad argument.
    return InsertDescribedParamItem(*fields, body.Length(), *param) > 0 ? kDone : kNotDone;
}

int32_t CSGMLOpen::InsertParamItemAtCaret(const plat::SgmlParamDesc* param) {
    CSgmlBody body(*this);
    const int32_t caret = body.Edit() != nullptr ? body.Edit()->GetCaret().GetCharIndex() : -1;
    CTextFieldAccess* fields = FieldsAt(body, caret);
    if (fields == nullptr || param == nullptr) return 0;
    // Key and value only: the caret's item gets no font values.
    return fields->InsertParamItem(caret, param->key, param->value, nullptr, nullptr);
}

int32_t CSGMLOpen::InsertFieldItem(int32_t pos, const plat::SgmlFieldDesc* field) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    return fields != nullptr && field != nullptr ? InsertDescribedField(*fields, pos, *field) : 0;
}

int32_t CSGMLOpen::AppendFieldItem(const plat::SgmlFieldDesc* field) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = body.BodyFields();
    if (fields == nullptr || field == nullptr) return kNotDone;
    return InsertDescribedField(*fields, body.Length(), *field) > 0 ? kDone : kNotDone;
}

int32_t CSGMLOpen::AppendEndMark() {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = body.BodyFields();
    // The outcome of the insertion is dropped: the slot answers kDone even when there is no body
    // to append to.
    if (fields != nullptr) static_cast<void>(fields->InsertEndMark(body.Length()));
    return kDone;
}

int32_t CSGMLOpen::InsertEndMarkAtCaret() {
    CSgmlBody body(*this);
    const int32_t caret = body.Edit() != nullptr ? body.Edit()->GetCaret().GetCharIndex() : -1;
    CTextFieldAccess* fields = FieldsAt(body, caret);
    return fields != nullptr ? fields->InsertEndMark(caret) : 0;
}

int32_t CSGMLOpen::GetFieldInfo(int32_t pos, plat::SgmlFieldInfo* out) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    FieldHeader header;
    if (fields == nullptr || out == nullptr || !fields->IsFieldAt(pos) || fields->ReadFieldHeader(pos, header) == 0 ||
        header.dataLength < 0) {
        return kRefused;
    }
    // The extra unit keeps the size above zero for a field without data, and 4 units of data ask
    // for 10 bytes.
    plat::GlobalHandle block = plat::GlobalAlloc(static_cast<size_t>(header.dataLength + 1) * sizeof(char16_t));
    auto* units = block != 0 ? static_cast<char16_t*>(plat::GlobalLock(block)) : nullptr;
    // Reached both when the allocation and when the lock failed; only in the second case is there
    // a block to free.
    if (units == nullptr) {
        if (block != 0) static_cast<void>(plat::GlobalFree(block));
        return kNotDone;
    }
    const bool read = header.dataLength == 0 || fields->GetFieldData(pos, units, header.dataLength) == header.dataLength;
    // Unlocked before the result is looked at, so both the failing and the successful path leave
    // the block without this lock.
    static_cast<void>(plat::GlobalUnlock(block));
    if (!read) {
        static_cast<void>(plat::GlobalFree(block));
        return kRefused;
    }
    *out = {header.kind, static_cast<int32_t>(header.flags), header.word, header.dataLength, block};
    // The block stays allocated and its handle is now in *out, so freeing it is up to the
    // receiver. On the failing paths *out is left as it was.
    return kDone;
}

int32_t CSGMLOpen::SetFieldPart(int32_t pos, uint16_t part, int32_t n, const void* value) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    if (fields == nullptr || !fields->IsFieldAt(pos)) return kRefused;
    // A null value is an error only for the parts that would read it; an unknown part number
    // answers kDone with or without a value.
    if (value == nullptr) return part >= 1 && part <= 4 ? kRefused : kDone;
    switch (part) {
        case 1: return fields->SetFieldKind(pos, *static_cast<const uint16_t*>(value)) != 0 ? kDone : kRefused;
        // The library hands over a 32-bit number, of which the field word takes the low 16 bits:
        // 0x12345 becomes 0x2345.
        case 2:
            return fields->SetFieldWord(pos, static_cast<uint16_t>(*static_cast<const uint32_t*>(value))) != 0
                       ? kDone
                       : kRefused;
        case 3: return fields->SetFieldFlags(pos, *static_cast<const uint32_t*>(value)) != 0 ? kDone : kRefused;
        case 4:
            if (n < 0) return kRefused;
            return fields->SetFieldData(pos, n, static_cast<const char16_t*>(value)) != 0 ? kDone : kRefused;
        default: return kDone;
    }
}

int32_t CSGMLOpen::GetParamValue(int32_t pos, int32_t key, plat::SgmlParamDesc* out) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    if (fields == nullptr || !fields->IsFieldAt(pos)) return kRefused;
    uint16_t value = 0;
    // A missing parameter still answers kDone and leaves *out alone. Only the value member is
    // written, so a caller that must tell absence from a value asks FindParam first.
    if (out != nullptr && fields->GetParamValue(pos, value, key) != 0) out->value = value;
    return kDone;
}

int32_t CSGMLOpen::PreviousTag() {
    CSgmlBody body(*this);
    const int32_t caret = body.Edit() != nullptr ? body.Edit()->GetCaret().GetCharIndex() : -1;
    CTextFieldAccess* fields = FieldsAt(body, caret);
    if (fields == nullptr) return 0;
    // The search moves this copy; the real caret changes only once a tag has been found.
    int32_t pos = caret;
    if (fields->FindFieldOfKindBackward(pos, kTagKind) == 0 || pos < 0) return 0;
    return MoveCaretTo(body, pos);
}

int32_t CSGMLOpen::NextTag() {
    CSgmlBody body(*this);
    const int32_t caret = body.Edit() != nullptr ? body.Edit()->GetCaret().GetCharIndex() : -1;
    CTextFieldAccess* fields = FieldsAt(body, caret);
    if (fields == nullptr) return 0;
    int32_t pos = caret;
    // A tag at the caret is passed over first, its parameters with it.
    if (fields->GetFieldKind(pos) == kTagKind) {
        // Without this step the forward search would start on the tag the caret is at and could
        // find the same one again. A negative answer means there is no place to go on from.
        const int32_t after = fields->SkipFieldAndParams(pos);
        if (after < 0) return 0;
        pos = after;
    }
    // The -1 is the end that the FindFieldOfKind slot also passes when the library gives none.
    if (fields->FindFieldOfKind(pos, -1, kTagKind) == 0) return 0;
    return MoveCaretTo(body, pos);
}

int32_t CSGMLOpen::DeleteField(int32_t pos) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    if (fields == nullptr || !fields->IsFieldAt(pos)) return kRefused;
    const int32_t item = fields->GetFieldInt(pos);
    if (item < 1 || fields->GetStore()->DeleteChars(pos, item) != item) return kRefused;
    // The parameters that followed the item, as long as one starts there.
    while (fields->IsParamItemAt(pos)) {
        // The position stays the same through the loop, because each deletion brings the next
        // parameter up to it. A length below 1 or a short deletion ends the loop, and the result
        // is still kDone since the field item itself is gone.
        const int32_t length = fields->GetParamLength(pos);
        if (length < 1 || fields->GetStore()->DeleteChars(pos, length) != length) break;
    }
    body.KeepCaretInside();
    return kDone;
}

int32_t CSGMLOpen::StripField(int32_t pos) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    if (fields == nullptr || !fields->IsFieldAt(pos)) return kRefused;
    const int32_t stripped = fields->StripField(pos);
    // Runs before the result is tested, so the caret is put right even when the slot goes on to
    // answer kRefused.
    body.KeepCaretInside();
    return stripped > 0 ? kDone : kRefused;
}

int32_t CSGMLOpen::DeleteParam(int32_t fieldPos, int32_t key) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, fieldPos);
    if (fields == nullptr || !fields->IsFieldAt(fieldPos)) return kRefused;
    // The result is not used: deleting a key the field does not have answers kDone as well.
    static_cast<void>(fields->DeleteParam(fieldPos, key));
    body.KeepCaretInside();
    return kDone;
}

int32_t CSGMLOpen::InsertEndMark(int32_t pos) {
    // The shared query helper is used for an insertion here; it gives the same position check and
    // answers 0 when nothing could go in.
    return QueryFieldsAt(*this, pos, 0, [&](CTextFieldAccess& fields) { return fields.InsertEndMark(pos); });
}

int32_t CSGMLOpen::IsFieldAt(int32_t pos) {
    return QueryFieldsAt(*this, pos, 0, [&](CTextFieldAccess& fields) { return fields.IsFieldAt(pos) ? 1 : 0; });
}

uint16_t CSGMLOpen::GetFieldKind(int32_t pos) {
    // Typed as 16 bits so the template returns the slot's own type; with a plain -1 the outside
    // answer would be of another type.
    constexpr uint16_t kNoField = 0xFFFF;
    return QueryFieldsAt(*this, pos, kNoField, [&](CTextFieldAccess& fields) { return fields.GetFieldKind(pos); });
}

int32_t CSGMLOpen::GetFieldCodeLength(int32_t pos) {
    return QueryFieldsAt(*this, pos, -1, [&](CTextFieldAccess& fields) { return fields.GetFieldCodeLength(pos); });
}

int32_t CSGMLOpen::GetParamTextLength(int32_t pos, int32_t key) {
    // Outside the text this answers 0, while the other length slots answer -1, so a 0 here can
    // also mean a bad position.
    return QueryFieldsAt(*this, pos, 0, [&](CTextFieldAccess& fields) { return fields.GetParamTextLength(pos, key); });
}

int32_t CSGMLOpen::GetParamText(int32_t pos, int32_t key, char16_t* buffer) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    if (fields == nullptr || buffer == nullptr) return -1;
    // The library's buffer holds the text the length slot reported, and its NUL.
    const int32_t length = fields->GetParamTextLength(pos, key);
    if (length < 0) return -1;
    // The size passed counts the closing NUL: a text of 5 units is given as a buffer of 6.
    return fields->GetParamText(pos, key, buffer, length + 1, nullptr);
}

int32_t CSGMLOpen::NextFieldAt(int32_t* pos, int32_t end) {
    CSgmlBody body(*this);
    // The null test comes first, since the position is read through the pointer.
    CTextFieldAccess* fields = pos != nullptr ? FieldsAt(body, *pos) : nullptr;
    return fields != nullptr ? fields->NextFieldAt(*pos, end) : 0;
}

int32_t CSGMLOpen::FindFieldOfKind(int32_t* pos, int32_t* end, int32_t kind) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = pos != nullptr ? FieldsAt(body, *pos) : nullptr;
    if (fields == nullptr) return 0;
    // *end is only read, and a null `end` becomes -1. The kind is cut to 16 bits, the width in
    // which field kinds are stored.
    return fields->FindFieldOfKind(*pos, end != nullptr ? *end : -1, static_cast<uint16_t>(kind));
}

int32_t CSGMLOpen::FindPreviousFieldOfKind(int32_t* pos, int32_t kind) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = pos != nullptr ? FieldsAt(body, *pos) : nullptr;
    return fields != nullptr ? fields->FindFieldOfKindBackward(*pos, static_cast<uint16_t>(kind)) : 0;
}

int32_t CSGMLOpen::SkipFieldAndParams(int32_t pos) {
    return QueryFieldsAt(*this, pos, -1, [&](CTextFieldAccess& fields) { return fields.SkipFieldAndParams(pos); });
}

int32_t CSGMLOpen::FindParam(int32_t pos, int32_t key) {
    return QueryFieldsAt(*this, pos, -1, [&](CTextFieldAccess& fields) { return fields.FindParam(pos, key); });
}

int32_t CSGMLOpen::GetFieldDataLength(int32_t pos) {
    return QueryFieldsAt(*this, pos, -1, [&](CTextFieldAccess& fields) { return fields.GetFieldDataLength(pos); });
}

int32_t CSGMLOpen::GetFieldData(int32_t pos, char16_t* buffer) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    if (fields == nullptr || buffer == nullptr) return -1;
    // The library's buffer holds the data the length slot reported.
    const int32_t length = fields->GetFieldDataLength(pos);
    if (length < 0) return -1;
    // The size is the data length alone, with no unit added for a NUL, so the library has to keep
    // the length from GetFieldDataLength to know where the data ends.
    return fields->GetFieldData(pos, buffer, length);
}

}  // namespace vlk
