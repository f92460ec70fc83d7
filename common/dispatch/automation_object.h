#pragma once
// Base of automation classes: a command target with a nested dispatch part bound to the
// class's member table (`Derived::kMembers`) and an interface map that answers the table's
// interface, IDispatch and the extended dispatch interface with that part. A class that
// filters calls passes its own part type, derived from CDispatchPart.
//
//   class CStatus : public kelto::CAutomationObject<CStatus> {
//   public:
//       static const kelto::MemberTableDesc kMembers;  // generated from status.members
//       void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
//   };

#include "common/dispatch/dispatch_part.h"
#include "common/member_table.h"
#include "platform/base/cmd_target.h"
#include "platform/com/unknown.h"

namespace kelto {

template <class Derived, class Part = CDispatchPart>
class CAutomationObject : public plat::CCmdTarget {
public:
    Part& DispatchPart() { return part_; }

    // The part with a new reference: how the object is handed to values and callers.
    plat::ComPtr<CDispatchPart> GetDispatch() { return plat::ComPtr<CDispatchPart>(&part_); }

protected:
    CAutomationObject() {
        EnableAutomation();
        BindDispatchPart(part_, *this, Derived::kMembers);
    }

    const plat::InterfaceMap& GetInterfaceMap() const override {
        static const plat::InterfaceMapEntry entries[] = {
            {Derived::kMembers.iid, &LocatePart},
            {&IID_IDispatch, &LocatePart},
            {&IID_IMacroDispatch, &LocatePart},
        };
        static const plat::InterfaceMap map{&plat::CCmdTarget::BaseInterfaceMap(), entries};
        return map;
    }

private:
    static plat::IUnknown* LocatePart(plat::CCmdTarget& target) {
        return &static_cast<CAutomationObject&>(target).part_;
    }

    Part part_;
};

// Hands a newly created object (whose creator reference the caller holds) over as its part.
template <class Object>
plat::ComPtr<CDispatchPart> AdoptDispatch(Object* created) {
    return plat::ComPtr<CDispatchPart>::Attach(&created->DispatchPart());
}

}  // namespace kelto
