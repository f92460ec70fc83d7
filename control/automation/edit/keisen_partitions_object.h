#pragma once
// IKeisenPartitions and IKeisenPartition: the partitions of a box gesture (operation kind 1) as
// IKeisenMake hands them out. The partitions themselves live in the make operation's partition
// list; the collection keeps one item per partition added through it, item i standing for list
// element i, and holds one reference on each. A partition removed through the collection (or
// all of them, after a draw or a reset) leaves its item a husk whose calls answer nothing.
// Partitions that the caret's cursor adds or removes during a gesture are not mirrored: an
// item past the list's end reads and writes nothing.

#include <cstdint>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

struct CKeisenLineElement;
class CKeisenMake;
class CKeisenMakeOperation;
class CKeisenPartitions;

class CKeisenPartition final
    : public kelto::CAutomationObject<CKeisenPartition, CLiveControlDispatchPart<CKeisenPartition>> {
public:
    static const kelto::MemberTableDesc kMembers;

    CKeisenPartition(CKeisenPartitions& partitions, int32_t index) : partitions_(&partitions), index_(index) {}

    // Calls reach the handlers only while the item stands for a partition and the make object
    // is live.
    bool IsControlLive() const;
    int32_t GetIndex() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }
    // The partition went: from now on the item answers nothing.
    void MarkDeleted() { partitions_ = nullptr; }

    void GetApplicationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The partition's line style, line colour and back colour (as a bool); a put writes the
    // element and redraws nothing.
    void GetLineStyleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineStyleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineBackColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLineBackColorProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete: the partition is removed; true.
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The element this item stands for; null past the partition list's end.
    CKeisenLineElement* Element() const;

    CKeisenPartitions* partitions_;
    int32_t index_;
};

class CKeisenPartitions final
    : public kelto::CAutomationObject<CKeisenPartitions, CLiveControlDispatchPart<CKeisenPartitions>> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CKeisenPartitions(CKeisenMake& make) : make_(&make) {}
    ~CKeisenPartitions() override;
    CKeisenPartitions(const CKeisenPartitions&) = delete;
    CKeisenPartitions& operator=(const CKeisenPartitions&) = delete;

    bool IsControlLive() const;
    // The make object goes: every item becomes a husk and the collection answers nothing.
    void Detach();
    // The make operation while the make object is live; null otherwise.
    CKeisenMakeOperation* Operation() const;
    CKeisenMake* Make() const { return make_; }
    int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
    // Item i with a new reference; null past the end.
    plat::ComPtr<kelto::CDispatchPart> ItemAt(int32_t index) const;
    // Removes partition i from the operation and its item (the later items renumbered).
    void RemovePartition(int32_t index);
    // Empties the operation's partition list and the items: false when there was none or the
    // gesture has no start.
    bool DeleteAll();

    void GetApplicationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCountProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index, 1-based): empty in state 1 and outside 1..Count; without Index the item of the
    // partition at the caret.
    void CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add: in state 2 of a box, a partition at the caret with the current attributes and its
    // new item; empty otherwise.
    void CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallNewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // AddToggle: as Add, but a partition already at the caret is removed (empty result).
    void CallAddToggle(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The new partition at the caret and its item, in state 2 of a box; false otherwise.
    bool AddAtCaret(kelto::CMacroValue& result);
    void ReleaseItems();

    CKeisenMake* make_;
    std::vector<CKeisenPartition*> items_;
};

}  // namespace vlk
