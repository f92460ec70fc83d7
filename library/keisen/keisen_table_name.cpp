/*
 * Gives macros access to one table style, moving single values between macro arguments and style_.
 * The owner is needed for the parent and for deletion; after Detach the parent is a cleared result
 * and Delete answers false, while the style's values stay usable. nowActive_ selects the cell
 * group for the group getters and putters, so a macro sets it before using them.
 */
#include "library/keisen/keisen_table_name.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "library/keisen/keisen_table_names.h"

namespace klib {
namespace {

// A true value of whatever number is stored as 1, the form the boolean entries are kept in.
int32_t KeisenStoredValue(kelto::CMacroArgs& args, bool boolean) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(0));
    return boolean ? (value.ToBool() ? 1 : 0) : value.ToLong();
}

void SetKeisenValue(kelto::CMacroValue& result, int32_t value, bool boolean) {
    if (boolean) {
        result.SetBool(value);
    } else {
        result.SetLong(value);
    }
}

}  // namespace

PLAT_IMPLEMENT_DYNAMIC(CKeisenTableName, plat::CCmdTarget)

void CKeisenTableName::Detach(bool deleted) {
    owner_ = nullptr;
    // Once set, the mark stays: a later Detach(false) does not take it back.
    deleted_ = deleted_ || deleted;
}

void CKeisenTableName::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Clear(); }

void CKeisenTableName::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    if (owner_) result.SetObject(&owner_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CKeisenTableName::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, style_.name); }

void CKeisenTableName::PutName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string name = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    // Without a NUL, find gives the largest size_t and drops out of the minimum. A name of 300
    // units is cut to 255, which is what a stored record can hold.
    name.resize(std::min({name.size(), name.find(u'\0'), kKeisenNameUnits}));
    style_.name = std::move(name);
}

void CKeisenTableName::GetNowActive(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(nowActive_); }

void CKeisenTableName::PutNowActive(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t group = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Groups run from 0 to 9. The group getters and putters index with nowActive_ unchecked and
    // rely on this test.
    if (group < 0 || static_cast<size_t>(group) >= kKeisenCellGroups) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    nowActive_ = group;
}

void CKeisenTableName::Delete(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(owner_ && owner_->Remove(index_) ? 1 : 0);
}

void CKeisenTableName::GetStyleValue(size_t index, kelto::CMacroValue& result) const {
    SetKeisenValue(result, style_.values[index], IsKeisenBooleanValue(index));
}

// The index is not checked here; callers must keep it below kKeisenStyleValues.
void CKeisenTableName::PutStyleValue(size_t index, kelto::CMacroArgs& args) {
    style_.values[index] = KeisenStoredValue(args, IsKeisenBooleanValue(index));
}

void CKeisenTableName::GetGroupValue(size_t index, kelto::CMacroValue& result) const {
    SetKeisenValue(result, style_.groups[index][static_cast<size_t>(nowActive_)], IsKeisenBooleanGroupValue(index));
}

void CKeisenTableName::PutGroupValue(size_t index, kelto::CMacroArgs& args) {
    style_.groups[index][static_cast<size_t>(nowActive_)] = KeisenStoredValue(args, IsKeisenBooleanGroupValue(index));
}

}  // namespace klib
