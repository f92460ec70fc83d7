// IKeisenPartitions and IKeisenPartition over the make operation's partition list.

#include "control/automation/edit/keisen_partitions_object.h"

#include <new>

#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/keisen_make_object.h"
#include "control/automation/edit/keisen_partition_enumerator.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/tablerows/keisen_make_operation.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using keisen_operation_state::kIdle;
using keisen_operation_state::kStartSet;

namespace {

// Offers the make operation's partition list to a host as a collection with one item object per
// partition. An item stores only its index and reads or writes the operation's element through the
// collection, so styles and colours live in one place. Adding or removing a partition changes the
// operation first, then the item list, and removal renumbers the items behind it. Items are marked
// deleted before the collection releases them, since the host may still hold references.
void SetApplication(CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    if (application) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace

// ---- IKeisenPartition ----

bool CKeisenPartition::IsControlLive() const { return partitions_ != nullptr && partitions_->IsControlLive(); }

// Looks the element up again for each access, so no pointer is kept across a deletion. When it is
// null, the getters leave the result as it was and the setters do nothing.
CKeisenLineElement* CKeisenPartition::Element() const {
    CKeisenMakeOperation* operation = partitions_->Operation();
    return operation != nullptr ? operation->PartitionAt(index_) : nullptr;
}

void CKeisenPartition::GetApplicationProp(CMacroArgs&, CMacroValue& result) { SetApplication(result); }

void CKeisenPartition::GetParentProp(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&partitions_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CKeisenPartition::GetLineStyleProp(CMacroArgs&, CMacroValue& result) {
    if (const CKeisenLineElement* element = Element()) result.SetLong(element->Style);
}

void CKeisenPartition::PutLineStyleProp(CMacroArgs& args, CMacroValue&) {
    // Only the low 16 bits are kept: a put of 65537 is stored as 1.
    if (CKeisenLineElement* element = Element()) element->Style = static_cast<int16_t>(args.GetPutValue()->ToLong());
}

void CKeisenPartition::GetLineColorProp(CMacroArgs&, CMacroValue& result) {
    // The colour keeps its bits but is read as signed: 0xFFFFFFFF comes out as -1, and putting -1
    // back restores it.
    if (const CKeisenLineElement* element = Element()) result.SetLong(static_cast<int32_t>(element->Color));
}

void CKeisenPartition::PutLineColorProp(CMacroArgs& args, CMacroValue&) {
    if (CKeisenLineElement* element = Element()) element->Color = static_cast<uint32_t>(args.GetPutValue()->ToLong());
}

void CKeisenPartition::GetLineBackColorProp(CMacroArgs&, CMacroValue& result) {
    if (const CKeisenLineElement* element = Element()) result.SetBool(element->Back != 0 ? 1 : 0);
}

void CKeisenPartition::PutLineBackColorProp(CMacroArgs& args, CMacroValue&) {
    if (CKeisenLineElement* element = Element()) element->Back = args.GetPutValue()->ToBool() ? 1 : 0;
}

void CKeisenPartition::CallDelete(CMacroArgs&, CMacroValue& result) {
    // This removes the item from the collection and gives up the collection's reference to it, so
    // index_ must not be used afterwards. Only the caller's result is touched from here on.
    partitions_->RemovePartition(index_);
    result.SetBool(1);
}

// ---- IKeisenPartitions ----

CKeisenPartitions::~CKeisenPartitions() { ReleaseItems(); }

bool CKeisenPartitions::IsControlLive() const { return make_ != nullptr && make_->IsControlLive(); }

void CKeisenPartitions::Detach() {
    // Cleared first, so that the collection and its items already count as not live while the
    // items are being released.
    make_ = nullptr;
    ReleaseItems();
}

void CKeisenPartitions::ReleaseItems() {
    for (CKeisenPartition* item : items_) {
        // Marking comes before the release, which may destroy the item. An item the host still
        // holds lives on, but is marked as deleted.
        item->MarkDeleted();
        item->ExternalRelease();
    }
    items_.clear();
}

CKeisenMakeOperation* CKeisenPartitions::Operation() const { return make_ != nullptr ? make_->Operation() : nullptr; }

plat::ComPtr<kelto::CDispatchPart> CKeisenPartitions::ItemAt(int32_t index) const {
    // An index out of range gives an empty pointer and not an error; the enumerator takes that as
    // the end of its walk.
    if (index < 0 || index >= GetCount()) return {};
    return items_[static_cast<size_t>(index)]->GetDispatch();
}

void CKeisenPartitions::RemovePartition(int32_t index) {
    CKeisenMakeOperation* operation = Operation();
    // The range is checked against the operation's list, not the item list, because the operation
    // may hold more partitions than there are items.
    if (operation == nullptr || index < 0 || index >= operation->GetPartitionCount()) return;
    operation->DeletePartition(index);
    make_->RefreshCursor();
    // A partition the cursor added has no item.
    if (index >= GetCount()) return;
    CKeisenPartition* item = items_[static_cast<size_t>(index)];
    // The slot goes before the reference does, so the list never holds a released item.
    items_.erase(items_.begin() + index);
    item->MarkDeleted();
    item->ExternalRelease();
    // Items behind the gap move down by one: with four items, removing index 1 turns the former 2
    // and 3 into 1 and 2. Without this they would read and change their neighbour's partition.
    for (int32_t i = index; i < GetCount(); ++i) items_[static_cast<size_t>(i)]->SetIndex(i);
}

bool CKeisenPartitions::DeleteAll() {
    CKeisenMakeOperation* operation = Operation();
    // In idle state or without items, nothing is cleared and the answer is false.
    if (operation == nullptr || operation->GetState() == kIdle || items_.empty()) return false;
    operation->ClearPartitions();
    ReleaseItems();
    make_->RefreshCursor();
    return true;
}

bool CKeisenPartitions::AddAtCaret(CMacroValue& result) {
    CKeisenMakeOperation* operation = Operation();
    // Partitions can be added only to a box whose start is set and whose end is still open.
    if (operation == nullptr || operation->GetState() != kStartSet ||
        operation->GetOperation() != keisen_operation_kind::kBox) {
        return false;
    }
    // The item and its slot first (memory shortage raises here), so that a partition added
    // here never lacks its item.
    items_.reserve(items_.size() + 1);
    auto* item = new CKeisenPartition(*this, GetCount());
    if (operation->AppendPartition(make_->Root().GetCaret().GetPosition()) == 0) {
        // Gives back the reference that came with new, as the item never entered the list.
        item->ExternalRelease();
        return false;
    }
    // The list takes over the reference from new. The reserve above means this cannot fail once
    // the operation has its partition.
    items_.push_back(item);
    make_->RefreshCursor();
    // The host gets a second reference, apart from the one the list keeps.
    result.SetObject(&item->DispatchPart(), kelto::macro_ref::kAddRef);
    return true;
}

void CKeisenPartitions::GetApplicationProp(CMacroArgs&, CMacroValue& result) { SetApplication(result); }

void CKeisenPartitions::GetParentProp(CMacroArgs&, CMacroValue& result) {
    result.SetObject(&make_->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CKeisenPartitions::GetCountProp(CMacroArgs&, CMacroValue& result) { result.SetLong(GetCount()); }

void CKeisenPartitions::CallItem(CMacroArgs& args, CMacroValue& result) {
    const CKeisenMakeOperation* operation = Operation();
    if (operation->GetState() == kIdle) return;
    const CMacroValue& given = *args.GetItem(0);
    int32_t index = -1;
    if (given.GetType() != kelto::macro_type::kEmpty) {
        // Automation counts from 1: a given 1 becomes index 0, and a given 0 becomes -1, which
        // ItemAt turns into no item.
        index = given.ToLong() - 1;
    } else if (!operation->FindPartition(make_->Root().GetCaret().GetPosition(), index)) {
        return;
    }
    const plat::ComPtr<kelto::CDispatchPart> item = ItemAt(index);
    if (item) result.SetObject(item.Get(), kelto::macro_ref::kAddRef);
}

// A refused add shows only in the result, which is then left untouched.
void CKeisenPartitions::CallAdd(CMacroArgs&, CMacroValue& result) { static_cast<void>(AddAtCaret(result)); }

void CKeisenPartitions::CallDelete(CMacroArgs&, CMacroValue& result) { result.SetBool(DeleteAll() ? 1 : 0); }

void CKeisenPartitions::CallNewEnum(CMacroArgs&, CMacroValue& result) { CEnumKeisenPartition::StoreNew(*this, result); }

void CKeisenPartitions::CallAddToggle(CMacroArgs& args, CMacroValue& result) {
    CKeisenMakeOperation* operation = Operation();
    int32_t index = 0;
    const bool box = operation->GetState() == kStartSet && operation->GetOperation() == keisen_operation_kind::kBox;
    // With a partition at the caret the toggle removes it and returns no object.
    if (box && operation->FindPartition(make_->Root().GetCaret().GetPosition(), index)) {
        RemovePartition(index);
        return;
    }
    // Also reached when the state or kind is wrong; AddAtCaret tests both again and then adds
    // nothing.
    CallAdd(args, result);
}

}  // namespace vlk
