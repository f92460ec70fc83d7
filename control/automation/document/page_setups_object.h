#pragma once
// The named page setups of the system file (ISystemFile.PageSetups, IPageSetups): a page-setup
// list (control/styles/page_setup_list.h) that the host loads from and saves to a page-setup
// file, and one page setup object (page_setup_object.h) for each entry loaded or added. The
// collection keeps a reference on each member; a member the host still holds when the
// collection lets it go (Load, Delete, the collection's end) keeps working as an orphan whose
// entry is gone.
//
// Item and Add raise the illegal-call error with their LastError; Load and Save answer codes.
// The enumerator of _NewEnum reads the members at every step.

#include <cstdint>
#include <memory>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CPageSetupList;
class CPageSetupObject;
class CVireonControl;

// LastError of the collection's refusals and the results of Load and Save.
inline constexpr int32_t kPageSetupNameLength = 0x10109FB;   // a name not of 1 to 32 units
inline constexpr int32_t kPageSetupNameTaken = 0x10109F7;    // Add of a name in the list
inline constexpr int32_t kPageSetupListFailed = 0x10109FA;   // the list failed or memory ran out
inline constexpr int32_t kPageSetupRenameTaken = 0x10109F6;  // a member renamed to a name taken
inline constexpr int32_t kPageSetupNotFound = 0x10109FE;     // Item of no member
inline constexpr int32_t kPageSetupLoadFailed = 0x10109F9;
inline constexpr int32_t kPageSetupSaveFailed = 0x10109F8;
inline constexpr int32_t kPageSetupFileLocked = 0x10109FD;  // the file is read-only or in use

class CPageSetupsObject final
    : public kelto::CAutomationObject<CPageSetupsObject, CLiveControlDispatchPart<CPageSetupsObject>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from page_setups_object.members

    // The collection with an empty list; null when memory runs out.
    static CPageSetupsObject* Create(CVireonControl& control, kelto::CDispatchPart* parent);
    ~CPageSetupsObject() override;
    CPageSetupsObject(const CPageSetupsObject&) = delete;
    CPageSetupsObject& operator=(const CPageSetupsObject&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The parent going away: Parent answers nothing from then on.
    void DetachParent() { parent_ = nullptr; }
    // A member's Delete: the collection lets it go.
    void ForgetMember(CPageSetupObject& member);
    size_t MemberCount() const { return members_.size(); }
    CPageSetupObject& MemberAt(size_t index) const { return *members_[index]; }

    // A new enumerator (page_setups_enumerator.h) at the first member.
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Empty.
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item(position from 1 | exact name): the member; kPageSetupNotFound when none.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(name): a new entry of a new document's page layout, and its member.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Load(path): the collection and list emptied and read from the file; 0 or
    // kPageSetupLoadFailed (the collection left empty).
    void Load(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Save(path): 0, kPageSetupFileLocked, or kPageSetupSaveFailed.
    void Save(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete: the collection and the list emptied; 0.
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CPageSetupsObject(CVireonControl& control, kelto::CDispatchPart* parent, std::unique_ptr<CPageSetupList> list);
    // A member for the list's entry of the name, appended; the out-of-memory error when it cannot
    // be made.
    CPageSetupObject& AppendMember(const std::u16string& name);
    // Every member let go; the list's entries freed.
    void Empty();

    CVireonControl& control_;
    CLiveControlRef live_;
    kelto::CDispatchPart* parent_;
    std::unique_ptr<CPageSetupList> list_;
    std::vector<CPageSetupObject*> members_;  // each held through memberRefs_
    std::vector<plat::ComPtr<kelto::CDispatchPart>> memberRefs_;
};

}  // namespace vlk
