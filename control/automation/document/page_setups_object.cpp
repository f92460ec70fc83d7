/*
 * Keeps the page-setup list and the objects that show its entries in step. Add and Load put
 * entries into the list first and then make a member for each through AppendMember, while Load and
 * Delete clear both sides through Empty. A member sits at the same index in members_, which is
 * used for access, and in memberRefs_, which keeps it alive, so both vectors must change together.
 * Members work on the list by reference and are orphaned before it is cleared or destroyed.
 */
#include "control/automation/document/page_setups_object.h"

#include <algorithm>
#include <new>
#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/collection_index.h"
#include "control/automation/document/page_setup_arguments.h"
#include "control/automation/document/page_setup_object.h"
#include "control/automation/document/page_setups_enumerator.h"
#include "control/core/shell/vireon_control.h"
#include "control/fileio/file_results.h"
#include "control/styles/page_setup_list.h"

namespace vlk {

CPageSetupsObject* CPageSetupsObject::Create(CVireonControl& control, kelto::CDispatchPart* parent) {
    // Making the list may throw, while callers of Create expect null on failure, so the exception
    // ends here.
    std::unique_ptr<CPageSetupList> list;
    try {
        list = std::make_unique<CPageSetupList>();
    } catch (...) {
        return nullptr;
    }
    return new (std::nothrow) CPageSetupsObject(control, parent, std::move(list));
}

CPageSetupsObject::CPageSetupsObject(CVireonControl& control, kelto::CDispatchPart* parent,
                                     std::unique_ptr<CPageSetupList> list)
    : control_(control), live_(control), parent_(parent), list_(std::move(list)) {}

CPageSetupsObject::~CPageSetupsObject() {
    // Orphaning comes first because the raw pointers in members_ are sure to be valid only while
    // memberRefs_ holds its references. The list itself is destroyed after this body, so it still
    // exists while the members are cut off.
    for (CPageSetupObject* member : members_) member->Orphan(true);
    members_.clear();
    memberRefs_.clear();
}

void CPageSetupsObject::Empty() {
    for (CPageSetupObject* member : members_) member->Orphan(false);
    members_.clear();
    memberRefs_.clear();
    // The entries go last, when no member of the collection refers to them any longer.
    list_->Clear();
}

void CPageSetupsObject::ForgetMember(CPageSetupObject& member) {
    const auto found = std::find(members_.begin(), members_.end(), &member);
    if (found == members_.end()) return;
    // The index is taken before the erase, which invalidates the iterator. The reference is
    // dropped last, as it may be the one that keeps the member alive.
    const auto index = static_cast<size_t>(found - members_.begin());
    members_.erase(found);
    memberRefs_.erase(memberRefs_.begin() + static_cast<std::ptrdiff_t>(index));
}

CPageSetupObject& CPageSetupsObject::AppendMember(const std::u16string& name) {
    auto* made = new (std::nothrow) CPageSetupObject(control_, *list_, name, *this);
    if (made == nullptr) control_.ThrowIllegalCall(kPageSetupListFailed);
    plat::ComPtr<kelto::CDispatchPart> reference = kelto::AdoptDispatch(made);
    try {
        members_.push_back(made);
        memberRefs_.push_back(std::move(reference));
    } catch (const std::bad_alloc&) {
        // When the second push_back fails, members_ is one longer than memberRefs_, and the extra
        // pointer is taken back to keep the indexes equal. When the first fails, the sizes already
        // match. The local reference still holds the member for the Orphan call.
        if (members_.size() > memberRefs_.size()) members_.pop_back();
        made->Orphan(false);
        control_.ThrowIllegalCall(kPageSetupListFailed);
    }
    return *made;
}

void CPageSetupsObject::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CPageSetupsEnumerator::StoreNew(*this, result);
}

void CPageSetupsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(members_.size()));
}

void CPageSetupsObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The parent is held as a plain pointer, so it must call DetachParent before it goes away;
    // after that the result is left as it came.
    if (parent_ != nullptr) result.SetObject(parent_, kelto::macro_ref::kAddRef);
}

void CPageSetupsObject::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Clear(); }

void CPageSetupsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& index = *args.GetItem(0);
    CPageSetupObject* found = nullptr;
    if (IsNameValue(index)) {
        kelto::CMacroString name;
        index.ToString(name);
        for (CPageSetupObject* member : members_) {
            if (member->EntryName() == name.View()) {
                found = member;
                break;
            }
        }
    } else if (IsPositionValue(index)) {
        const int32_t position = index.ToLong();
        // With 3 members, positions 1 to 3 reach indexes 0 to 2, while 0, 4 and negative numbers
        // find nothing. A value that is neither a name nor a position also ends in the not-found
        // error.
        if (position >= 1 && static_cast<size_t>(position) <= members_.size()) {
            found = members_[static_cast<size_t>(position) - 1];
        }
    }
    if (found == nullptr) control_.ThrowIllegalCall(kPageSetupNotFound);
    result.SetObject(&found->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageSetupsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = PageSetupTextArgument(*args.GetItem(0));
    // The length counts UTF-16 units and is checked before the list is touched, so a refused name
    // leaves no entry behind.
    if (name.empty() || name.size() > CPageSetupList::kMaxNameLength) control_.ThrowIllegalCall(kPageSetupNameLength);
    const int32_t added = list_->AddDefault(name);
    if (added == CPageSetupList::kNameTaken) control_.ThrowIllegalCall(kPageSetupNameTaken);
    if (added != 0) control_.ThrowIllegalCall(kPageSetupListFailed);
    CPageSetupObject* member = nullptr;
    try {
        member = &AppendMember(name);
    } catch (...) {
        // The entry goes with the member that could not be made.
        static_cast<void>(list_->Remove(name));
        throw;
    }
    result.SetObject(&member->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPageSetupsObject::Load(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The old contents go before the path is even read, so a failed load does not bring them back.
    Empty();
    const std::u16string path = PageSetupTextArgument(*args.GetItem(0));
    bool loaded = !path.empty() && list_->Load(path) == file_result::kOk;
    try {
        // An empty path or a failed read skips the loop. If the third of five members cannot be
        // made, the exception becomes a failed load, and the Empty below also lets go of the first
        // two.
        for (size_t index = 0; loaded && index < list_->Count(); ++index) AppendMember(list_->NameAt(index));
    } catch (...) {
        loaded = false;
    }
    if (!loaded) Empty();
    result.SetLong(loaded ? 0 : kPageSetupLoadFailed);
}

void CPageSetupsObject::Save(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string path = PageSetupTextArgument(*args.GetItem(0));
    // An empty path never reaches the list and is answered as a general failure, which the host
    // sees as kPageSetupSaveFailed.
    const uint16_t saved = path.empty() ? file_result::kGeneralFailure : list_->Save(path);
    if (saved == file_result::kOk) {
        result.SetLong(0);
    } else if (saved == file_result::kReadOnlyFile || saved == file_result::kInUse) {
        result.SetLong(kPageSetupFileLocked);
    } else {
        result.SetLong(kPageSetupSaveFailed);
    }
}

void CPageSetupsObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Empty();
    result.SetLong(0);
}

}  // namespace vlk
