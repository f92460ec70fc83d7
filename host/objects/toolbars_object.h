#pragma once
// The host's toolbox ("ToolBars"): toolbars added on demand by name and id, found by 1-based
// position or by name, the status name to restore, and the toolbar macros read from the system
// project.

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CToolBarsObject : public kelto::CAutomationObject<CToolBarsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CToolBarsObject();

    // A missing toolbar gives the empty value.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DemandAdd(name, id, ...): a new hidden toolbar at the end, or the toolbar of that name when
    // there is one; the further arguments are the caller's wishes about its placement, which
    // this host does not use.
    void DemandAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The lowest id no toolbar has and no removed one keeps.
    void GetEnableIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDemandStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDemandStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // UpdateState(name): this host shows no toolbars, so there is nothing to redraw; a name no
    // toolbar has raises the invalid-call error.
    void UpdateState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // RemoveInfo(id): the toolbar of that id leaves the toolbox, or the information kept of a
    // removed one is dropped; an id of neither raises the invalid-call error.
    void RemoveInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Remove(position): the toolbar leaves the toolbox, its id kept (not offered again) until
    // RemoveInfo or ResetID; a position outside the toolbars raises the invalid-call error.
    void Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ResetID(): the kept ids of removed toolbars are dropped.
    void ResetID(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    kelto::CDispatchPart* Find(std::u16string_view name) const;

    std::vector<plat::ComPtr<kelto::CDispatchPart>> toolBars_;
    std::vector<int32_t> keptIds_;
    std::u16string demandStatus_;
    plat::ComPtr<kelto::CDispatchPart> macros_;
};

}  // namespace khost
