#pragma once
// An object that offers only a plain IDispatch (the drawing control the figure mode hosts) as an
// automation object the runtime and the library call late-bound: names are looked up and members
// invoked on the plain object, arguments and answers converted between the runtime's values and
// variants (numbers, booleans, texts, objects; an object answered is wrapped the same way, and one
// of these wrappers passed as an argument is passed as the object it wraps). A failed call raises
// the runtime's error: member-not-found for an unknown member, type mismatch for a refused
// argument, invalid-call otherwise.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/connection_interfaces.h"

namespace vlk {

class CPlainDispatchPart : public kelto::CDispatchPart {
public:
    [[nodiscard]] plat::HRESULT GetIDsOfNames(std::span<const char16_t* const> names,
                                              std::span<int32_t> dispids) override;
    int32_t GetSpecialDispid(uint32_t index) override;
    int32_t GetDispidOfName(const char16_t* name) override;
    void InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, kelto::CMacroArgs& args,
                        kelto::CMacroValue& result) override;

    plat::ComPtr<plat::IDispatch> target;
};

class CPlainDispatchObject : public kelto::CAutomationObject<CPlainDispatchObject, CPlainDispatchPart> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// The object as an automation object (a new reference); null for null.
plat::ComPtr<kelto::CDispatchPart> WrapPlainDispatch(plat::IDispatch* object);

}  // namespace vlk
