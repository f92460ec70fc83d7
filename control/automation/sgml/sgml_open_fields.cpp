// The SGML callback object's slots on the field items of the text the caret is in, where SGML
// tags live (kind 63), and the moves between tags (see sgml_open.h). Positions are checked
// against that text first; the field scanners step by no length that does not fit it.

#include "control/automation/sgml/sgml_body.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/util/global_memory.h"

namespace vlk {

namespace {

constexpr uint16_t kTagKind = 63;

// The field access of the caret's text, when pos lies inside that text.
CTextFieldAccess* FieldsAt(CSgmlBody& body, int32_t pos) {
    CTextFieldAccess* fields = body.CaretFields();
    if (fields == nullptr || fields->GetStore() == nullptr) return nullptr;
    return pos >= 0 && pos < fields->GetStore()->GetCount() ? fields : nullptr;
}

// A query of the field access at pos, or `none` when pos is outside the caret's text.
template <class Result, class Query>
Result QueryFieldsAt(const CSGMLOpen& open, int32_t pos, Result none, Query query) {
    CSgmlBody body(open);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    return fields != nullptr ? static_cast<Result>(query(*fields)) : none;
}

// Moves the caret of the body to a tag found; 1 when it went there.
int32_t MoveCaretTo(const CSgmlBody& body, int32_t index) {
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

}  // namespace

int32_t CSGMLOpen::InsertParamItem(int32_t pos, const plat::SgmlParamDesc* param) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    return fields != nullptr && param != nullptr ? InsertDescribedParamItem(*fields, pos, *param) : 0;
}

int32_t CSGMLOpen::AppendParamItem(const plat::SgmlParamDesc* param) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = body.BodyFields();
    if (fields == nullptr || param == nullptr) return kNotDone;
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
    plat::GlobalHandle block = plat::GlobalAlloc(static_cast<size_t>(header.dataLength + 1) * sizeof(char16_t));
    auto* units = block != 0 ? static_cast<char16_t*>(plat::GlobalLock(block)) : nullptr;
    if (units == nullptr) {
        if (block != 0) static_cast<void>(plat::GlobalFree(block));
        return kNotDone;
    }
    const bool read = header.dataLength == 0 || fields->GetFieldData(pos, units, header.dataLength) == header.dataLength;
    static_cast<void>(plat::GlobalUnlock(block));
    if (!read) {
        static_cast<void>(plat::GlobalFree(block));
        return kRefused;
    }
    *out = {header.kind, static_cast<int32_t>(header.flags), header.word, header.dataLength, block};
    return kDone;
}

int32_t CSGMLOpen::SetFieldPart(int32_t pos, uint16_t part, int32_t n, const void* value) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    if (fields == nullptr || !fields->IsFieldAt(pos)) return kRefused;
    if (value == nullptr) return part >= 1 && part <= 4 ? kRefused : kDone;
    switch (part) {
        case 1: return fields->SetFieldKind(pos, *static_cast<const uint16_t*>(value)) != 0 ? kDone : kRefused;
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
    if (out != nullptr && fields->GetParamValue(pos, value, key) != 0) out->value = value;
    return kDone;
}

int32_t CSGMLOpen::PreviousTag() {
    CSgmlBody body(*this);
    const int32_t caret = body.Edit() != nullptr ? body.Edit()->GetCaret().GetCharIndex() : -1;
    CTextFieldAccess* fields = FieldsAt(body, caret);
    if (fields == nullptr) return 0;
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
        const int32_t after = fields->SkipFieldAndParams(pos);
        if (after < 0) return 0;
        pos = after;
    }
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
    body.KeepCaretInside();
    return stripped > 0 ? kDone : kRefused;
}

int32_t CSGMLOpen::DeleteParam(int32_t fieldPos, int32_t key) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, fieldPos);
    if (fields == nullptr || !fields->IsFieldAt(fieldPos)) return kRefused;
    static_cast<void>(fields->DeleteParam(fieldPos, key));
    body.KeepCaretInside();
    return kDone;
}

int32_t CSGMLOpen::InsertEndMark(int32_t pos) {
    return QueryFieldsAt(*this, pos, 0, [&](CTextFieldAccess& fields) { return fields.InsertEndMark(pos); });
}

int32_t CSGMLOpen::IsFieldAt(int32_t pos) {
    return QueryFieldsAt(*this, pos, 0, [&](CTextFieldAccess& fields) { return fields.IsFieldAt(pos) ? 1 : 0; });
}

uint16_t CSGMLOpen::GetFieldKind(int32_t pos) {
    constexpr uint16_t kNoField = 0xFFFF;
    return QueryFieldsAt(*this, pos, kNoField, [&](CTextFieldAccess& fields) { return fields.GetFieldKind(pos); });
}

int32_t CSGMLOpen::GetFieldCodeLength(int32_t pos) {
    return QueryFieldsAt(*this, pos, -1, [&](CTextFieldAccess& fields) { return fields.GetFieldCodeLength(pos); });
}

int32_t CSGMLOpen::GetParamTextLength(int32_t pos, int32_t key) {
    return QueryFieldsAt(*this, pos, 0, [&](CTextFieldAccess& fields) { return fields.GetParamTextLength(pos, key); });
}

int32_t CSGMLOpen::GetParamText(int32_t pos, int32_t key, char16_t* buffer) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = FieldsAt(body, pos);
    if (fields == nullptr || buffer == nullptr) return -1;
    // The library's buffer holds the text the length slot reported, and its NUL.
    const int32_t length = fields->GetParamTextLength(pos, key);
    if (length < 0) return -1;
    return fields->GetParamText(pos, key, buffer, length + 1, nullptr);
}

int32_t CSGMLOpen::NextFieldAt(int32_t* pos, int32_t end) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = pos != nullptr ? FieldsAt(body, *pos) : nullptr;
    return fields != nullptr ? fields->NextFieldAt(*pos, end) : 0;
}

int32_t CSGMLOpen::FindFieldOfKind(int32_t* pos, int32_t* end, int32_t kind) {
    CSgmlBody body(*this);
    CTextFieldAccess* fields = pos != nullptr ? FieldsAt(body, *pos) : nullptr;
    if (fields == nullptr) return 0;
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
    return fields->GetFieldData(pos, buffer, length);
}

}  // namespace vlk
