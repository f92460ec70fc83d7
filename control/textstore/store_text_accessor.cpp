// The store text accessor: character operations forwarded to the area's store, and the cached
// field access and store binding.
#include <new>

#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "control/textstore/text_store_binding.h"

namespace vlk {

CStoreTextAccessor::CStoreTextAccessor(ITextDocument& model, const AreaDescriptor& area)
    : CTextAccessor(model, area) {}

// Defaulted here and not in the header because the unique_ptr members must delete CTextFieldAccess
// and CTextStoreBinding, which text_accessor.h only forward-declares. Deleting them needs the full
// types included above.
CStoreTextAccessor::~CStoreTextAccessor() = default;

bool CStoreTextAccessor::Resolve() {
    // Taken before the base call, which overwrites the stored pointer; afterwards there would be
    // nothing left to compare with.
    CTextStore* previous = GetTextStore();
    if (!CTextAccessor::Resolve()) return false;
    // The helpers are bound again only when the store's address changed. A helper that has not
    // been made yet is skipped, since its getter binds it on creation.
    if (GetTextStore() != previous) {
        // a store that is gone keeps the old binding
        if (fieldAccess_ != nullptr) static_cast<void>(fieldAccess_->Rebind());
        // a store that is gone keeps the old binding
        if (storeBinding_ != nullptr) static_cast<void>(storeBinding_->Rebind());
    }
    // True means that the store was found; a helper that failed to bind again does not change the
    // result.
    return true;
}

// The 0 given without a store looks the same as a unit whose value is 0, so the result alone does
// not tell a caller that the store is absent.
char16_t CStoreTextAccessor::GetChar(int32_t pos) {
    return GetTextStore() != nullptr ? GetTextStore()->GetChar(pos) : 0;
}

bool CStoreTextAccessor::GetCharAttr(int32_t pos, CTextAttrRecord& record) {
    if (GetTextStore() == nullptr) {
        // The record is filled even on failure, so a caller that reads it after false sees a blank
        // record and not leftover data.
        record = CTextAttrRecord::Blank();
        return false;
    }
    return GetTextStore()->GetCharAttr(pos, record);
}

// Without a store the result is 0 and neither buffer is written. The count-returning operations
// below answer in the same way.
int32_t CStoreTextAccessor::GetCharsAndAttrs(int32_t pos, int32_t n, char16_t* units, CTextAttrRecord* records) {
    return GetTextStore() != nullptr ? GetTextStore()->GetCharsAndAttrs(pos, n, units, records) : 0;
}

int32_t CStoreTextAccessor::GetChars(int32_t pos, int32_t n, char16_t* units) {
    return GetTextStore() != nullptr ? GetTextStore()->GetChars(pos, n, units) : 0;
}

int32_t CStoreTextAccessor::GetCharAttrs(int32_t pos, int32_t n, CTextAttrRecord* records) {
    return GetTextStore() != nullptr ? GetTextStore()->GetCharAttrs(pos, n, records) : 0;
}

int32_t CStoreTextAccessor::InsertCharsWithAttrs(int32_t pos, int32_t n, const char16_t* units,
                                                 const CTextAttrRecord* records) {
    return GetTextStore() != nullptr ? GetTextStore()->InsertCharsWithAttrs(pos, n, units, records) : 0;
}

int32_t CStoreTextAccessor::InsertChars(int32_t pos, int32_t n, const char16_t* units) {
    return GetTextStore() != nullptr ? GetTextStore()->InsertChars(pos, n, units) : 0;
}

int32_t CStoreTextAccessor::DeleteChars(int32_t pos, int32_t n) {
    return GetTextStore() != nullptr ? GetTextStore()->DeleteChars(pos, n) : 0;
}

int32_t CStoreTextAccessor::SetCharsAndAttrs(int32_t pos, int32_t n, const char16_t* units,
                                             const CTextAttrRecord* records) {
    return GetTextStore() != nullptr ? GetTextStore()->SetCharsAndAttrs(pos, n, units, records) : 0;
}

int32_t CStoreTextAccessor::SetChars(int32_t pos, int32_t n, const char16_t* units) {
    return GetTextStore() != nullptr ? GetTextStore()->SetChars(pos, n, units) : 0;
}

int32_t CStoreTextAccessor::SetCharAttrs(int32_t pos, int32_t n, const CTextAttrRecord* records) {
    return GetTextStore() != nullptr ? GetTextStore()->SetCharAttrs(pos, n, records) : 0;
}

bool CStoreTextAccessor::ReplaceChars(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units,
                                      const CTextAttrRecord* records, int32_t& delta) {
    // With no store the && stops before the call, so delta keeps the caller's value; read it only
    // after true.
    return GetTextStore() != nullptr && GetTextStore()->ReplaceChars(pos, nOld, nNew, units, records, delta);
}

bool CStoreTextAccessor::ReplaceCharsDefault(int32_t pos, int32_t nOld, int32_t nNew, const char16_t* units,
                                             int32_t& delta) {
    return GetTextStore() != nullptr && GetTextStore()->ReplaceCharsDefault(pos, nOld, nNew, units, delta);
}

CTextFieldAccess* CStoreTextAccessor::GetFieldAccess() {
    if (fieldAccess_ != nullptr) return fieldAccess_.get();
    // The nothrow form turns a failed allocation into a null pointer, which the next line tests
    // and the caller receives as null.
    fieldAccess_.reset(new (std::nothrow) CTextFieldAccess(GetAreaDescriptor(), &GetModel()));
    // Only an object that has bound stays cached. If an unbound one were kept, the early return
    // above would hand it out on later calls.
    if (fieldAccess_ != nullptr && !fieldAccess_->Rebind()) fieldAccess_.reset();
    return fieldAccess_.get();
}

// Works like GetFieldAccess: the accessor owns the object, and once a non-null pointer has been
// returned it stays valid until the accessor is destroyed, because reset runs only while nothing
// usable is cached.
CTextStoreBinding* CStoreTextAccessor::GetStoreBinding() {
    if (storeBinding_ != nullptr) return storeBinding_.get();
    storeBinding_.reset(new (std::nothrow) CTextStoreBinding(GetModel(), GetAreaDescriptor()));
    if (storeBinding_ != nullptr && !storeBinding_->Rebind()) storeBinding_.reset();
    return storeBinding_.get();
}

}  // namespace vlk
