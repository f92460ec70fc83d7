// Binding of the field accessor and access to the header of a field item.
#include "control/textstore/text_field_access.h"

#include "control/textstore/text_document.h"
#include "control/textstore/item_run_builder.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

void CTextFieldAccess::Init(CTextStore* store, ITextDocument* model) {
    store_ = store;
    model_ = model;
    // Kind -1 marks a direct binding, which Rebind leaves alone.
    area_ = AreaDescriptor{-1, 0, 0, 0};
}

bool CTextFieldAccess::Rebind() {
    if (model_ == nullptr) return false;
    if (area_.Kind == -1) return true;
    CTextStore* store = model_->FindTextStore(area_);
    // store_ keeps its old value when the lookup fails, so a directly bound accessor is still on
    // its store after a failed SelectArea.
    if (store == nullptr) return false;
    store_ = store;
    return true;
}

bool CTextFieldAccess::SelectArea(int32_t kind) {
    // Copied whole because both Kind and A may change before the lookup is known to succeed.
    const AreaDescriptor previous = area_;
    area_.Kind = kind;
    if (kind == AreaDescriptor::kBody) area_.A = 0;
    if (kind == AreaDescriptor::kFootnote) area_.A = 1;
    if (Rebind()) return true;
    area_ = previous;
    static_cast<void>(Rebind());  // back to the area that was bound before
    return false;
}

CNumberingSettings* CTextFieldAccess::GetNumberingSettings() {
    return model_ != nullptr ? model_->GetNumberingSettings(0) : nullptr;
}

CPageRefManager* CTextFieldAccess::GetPageReferSettings() {
    return model_ != nullptr ? model_->GetPageReferSettings(0) : nullptr;
}

CFootnoteManager* CTextFieldAccess::GetFootnoteSettings() {
    return model_ != nullptr ? model_->GetFootnoteSettings(0) : nullptr;
}

int32_t CTextFieldAccess::GetChars(int32_t pos, char16_t* units, int32_t n) {
    return store_ != nullptr ? store_->GetChars(pos, n, units) : 0;
}

// Layout of a field item as used here: units 2-3 hold the item length, 4 the kind, 5 the word, 6-7
// the flags, and the data starts at 8. The length is repeated right after the data. A stored
// 0xFFFF cannot be told from the answer for no field.
uint16_t CTextFieldAccess::ReadHeaderUnit(int32_t pos, int32_t offset) {
    return IsFieldAt(pos) ? static_cast<uint16_t>(store_->GetChar(pos + offset)) : 0xFFFF;
}

int32_t CTextFieldAccess::WriteHeaderUnit(int32_t pos, int32_t offset, uint16_t value) {
    if (!IsFieldAt(pos)) return 0;
    const char16_t unit = value;
    return store_->SetChars(pos + offset, 1, &unit) == 1 ? 1 : 0;
}

uint16_t CTextFieldAccess::GetFieldKind(int32_t pos) { return ReadHeaderUnit(pos, 4); }
int32_t CTextFieldAccess::SetFieldKind(int32_t pos, uint16_t kind) { return WriteHeaderUnit(pos, 4, kind); }
uint16_t CTextFieldAccess::GetFieldWord(int32_t pos) { return ReadHeaderUnit(pos, 5); }
int32_t CTextFieldAccess::SetFieldWord(int32_t pos, uint16_t word) { return WriteHeaderUnit(pos, 5, word); }

int32_t CTextFieldAccess::GetFieldFlags(int32_t pos, uint32_t& flags) {
    return IsFieldAt(pos) ? ReadFieldFlags(pos, flags) : 0;
}

// The low half comes first: units 0x0080 and 0x0002 give 0x20080. On failure flags is left
// unchanged.
int32_t CTextFieldAccess::ReadFieldFlags(int32_t pos, uint32_t& flags) {
    char16_t units[2] = {};
    if (store_ == nullptr || store_->GetChars(pos + 6, 2, units) != 2) return 0;
    flags = plat::JoinHalves(units[0], units[1]);
    return 1;
}

int32_t CTextFieldAccess::SetFieldFlags(int32_t pos, uint32_t flags) {
    if (!IsFieldAt(pos)) return 0;
    const char16_t units[2] = {plat::LowHalf(flags), plat::HighHalf(flags)};
    return store_->SetChars(pos + 6, 2, units) == 2 ? 1 : 0;
}

int32_t CTextFieldAccess::TouchFieldFlags(int32_t pos) {
    uint32_t flags = 0;
    if (GetFieldFlags(pos, flags) == 0) return 0;
    return SetFieldFlags(pos, flags);
}

// The stored length counts the whole item, so a length of 15 means 3 data units.
int32_t CTextFieldAccess::GetFieldDataLength(int32_t pos) {
    const int32_t length = GetFieldInt(pos);
    return length < 0 ? -1 : length - kFieldItemBaseLength;
}

int32_t CTextFieldAccess::GetFieldData(int32_t pos, char16_t* buffer, int32_t capacity) {
    return IsFieldAt(pos) ? ReadFieldData(pos, buffer, capacity) : -1;
}

int32_t CTextFieldAccess::ReadFieldData(int32_t pos, char16_t* buffer, int32_t capacity) {
    const int32_t length = GetItemLength(pos);
    if (length < 0) return -1;
    const int32_t dataLength = length - kFieldItemBaseLength;
    if (dataLength <= 0) return dataLength;
    // Data that does not fit is refused whole, never cut short.
    if (dataLength > capacity) return -1;
    return store_->GetChars(pos + 8, dataLength, buffer) == dataLength ? dataLength : -1;
}

int32_t CTextFieldAccess::ReadFieldHeader(int32_t pos, FieldHeader& header) {
    char16_t units[kFieldItemBaseLength - 4] = {};
    // The length is checked before the header is filled, and header stays untouched on failure.
    if (!IsFieldAt(pos) || GetFieldInt(pos) < 0 || store_->GetChars(pos, 8, units) != 8) return 0;
    header.kind = static_cast<uint16_t>(units[4]);
    header.word = static_cast<uint16_t>(units[5]);
    header.flags = plat::JoinHalves(units[6], units[7]);
    header.dataLength = static_cast<int32_t>(plat::JoinHalves(units[2], units[3])) - kFieldItemBaseLength;
    return 1;
}

// Returns the old data length, where 0 is a success, so failure has to be -1. Example: replacing 3
// units by 5 inserts 5 at pos + 8, deletes the old 3 at pos + 13 and writes the length 17 at pos +
// 2 and pos + 13.
int32_t CTextFieldAccess::WriteFieldData(int32_t pos, int32_t n, const char16_t* units) {
    if (n < 0 || n > kMaxItemLength - kFieldItemBaseLength || (n > 0 && units == nullptr) || GetFieldInt(pos) < 0) {
        return -1;
    }
    // Has to be read before the insertion. From there until both lengths are rewritten, the stored
    // length does not match the item, so no scanner may run on it.
    const int32_t oldLength = GetFieldDataLength(pos);
    const uint32_t newLength = static_cast<uint32_t>(kFieldItemBaseLength + n);
    // The new data goes in first, so that a refused insertion leaves the field as it was.
    if (n > 0 && InsertBlankRun(*store_, pos + 8, units, n) != n) return -1;
    if (oldLength > 0 && store_->DeleteChars(pos + 8 + n, oldLength) != oldLength) {
        static_cast<void>(store_->DeleteChars(pos + 8, n));  // rollback of the units just inserted
        return -1;
    }
    const char16_t lengthUnits[2] = {plat::LowHalf(newLength), plat::HighHalf(newLength)};
    static_cast<void>(store_->SetChars(pos + 2, 2, lengthUnits));  // the units lie inside the item
    static_cast<void>(store_->SetChars(pos + 8 + n, 2, lengthUnits));  // the units lie inside the item
    return oldLength;
}

int32_t CTextFieldAccess::SetFieldData(int32_t pos, int32_t n, const char16_t* units) {
    return WriteFieldData(pos, n, units) < 0 ? 0 : 1;
}

int32_t CTextFieldAccess::OverwriteFieldData(int32_t pos, int32_t first, int32_t n, const char16_t* units) {
    const int32_t length = GetFieldDataLength(pos);
    // Comparing with length - n avoids an overflow of first + n. With 10 data units and n 4, first
    // may be at most 6.
    if (length < 0 || first < 0 || n < 0 || first > length - n || (n > 0 && units == nullptr)) return 0;
    return n == 0 || store_->SetChars(pos + 8 + first, n, units) == n ? 1 : 0;
}

// 0 also comes back when the new data is as long as the old, so only SetFieldData tells success
// from failure.
int32_t CTextFieldAccess::ReplaceFieldData(int32_t pos, int32_t n, const char16_t* units) {
    const int32_t oldLength = WriteFieldData(pos, n, units);
    return oldLength < 0 ? 0 : n - oldLength;
}

}  // namespace vlk
