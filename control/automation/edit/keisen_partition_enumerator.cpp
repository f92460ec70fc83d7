// The enumerator of IKeisenPartitions (see keisen_partition_enumerator.h).

#include "control/automation/edit/keisen_partition_enumerator.h"

#include <new>

#include "common/macro_value.h"
#include "control/automation/edit/keisen_partitions_object.h"

namespace vlk {

// Walks the partition collection by index and holds a reference to it, so the collection outlives
// the host's own handle. Items are looked up at each step and not copied beforehand, so changes to
// the collection show during the walk, and one that has been emptied simply ends it.
CEnumKeisenPartition::CEnumKeisenPartition(CKeisenPartitions& partitions, int32_t next)
    : partitions_(partitions), reference_(partitions.GetDispatch()), next_(next) {}

void CEnumKeisenPartition::StoreNew(CKeisenPartitions& partitions, kelto::CMacroValue& result) {
    auto* enumerator = new (std::nothrow) CEnumKeisenPartition(partitions, 0);
    if (enumerator == nullptr) return;
    result.SetUnknown(static_cast<kelto::IMacroEnumVariant*>(enumerator), kelto::macro_ref::kHandOver);
}

bool CEnumKeisenPartition::NextElement(kelto::CMacroValue& out) {
    const plat::ComPtr<kelto::CDispatchPart> item = partitions_.ItemAt(next_);
    if (!item) return false;
    out.SetObject(item.Get(), kelto::macro_ref::kAddRef);
    // Moves on only after an item was handed out, so a failed call leaves the position unchanged.
    ++next_;
    return true;
}

uint32_t CEnumKeisenPartition::SkipElements(uint32_t count) {
    uint32_t passed = 0;
    while (passed < count && next_ < partitions_.GetCount()) {
        ++next_;
        ++passed;
    }
    // May be less than count: from position 2 of 3, a skip of 5 passes 1.
    return passed;
}

void CEnumKeisenPartition::ResetPosition() { next_ = 0; }

kelto::CMacroEnumerator* CEnumKeisenPartition::CloneEnumerator() {
    return new (std::nothrow) CEnumKeisenPartition(partitions_, next_);
}

}  // namespace vlk
