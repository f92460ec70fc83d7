#pragma once
// The nested dispatch part of an automation object: the interface that values carry and that
// late-bound calls go through. It lives inside its command target, bound once to the class's
// member table; reference counting and interface queries are the outer object's. Its virtual
// operations are the slots the runtime calls: a class that filters calls derives its own part
// and replaces the name lookup or the invocation.

#include <cstdint>
#include <span>

#include "common/member_table.h"
#include "common/runtime/macro_object.h"
#include "platform/base/cmd_target.h"
#include "platform/com/unknown.h"

namespace kelto {

using plat::IID_IDispatch;
// The runtime's extended dispatch interface {22E5FCA0-03B6-11CF-96D6-0020AFD806F4}: a CDispatchPart.
inline constexpr plat::IID IID_IMacroDispatch{0x22E5FCA0, 0x03B6, 0x11CF, {0x96, 0xD6, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};

class CDispatchPart : public plat::IUnknown, public IMacroDefaultValue {
public:
    static constexpr uint16_t kBoundFlag = 2;

    CDispatchPart() = default;
    CDispatchPart(const CDispatchPart&) = delete;
    CDispatchPart& operator=(const CDispatchPart&) = delete;

    // Slots 0-2: the outer object's interface map and reference count.
    [[nodiscard]] plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // Slot 5: the DISPID of names[0] into dispids[0]; parameter names (names[1..]) are not
    // named by these tables and answer kDispidUnknown. DISP_E_UNKNOWNNAME when any is unknown,
    // E_INVALIDARG without names or with fewer DISPID places than names.
    [[nodiscard]] virtual plat::HRESULT GetIDsOfNames(std::span<const char16_t* const> names, std::span<int32_t> dispids);
    // Slot 8: entry `index` of the special-member array, kDispidUnknown past its end.
    virtual int32_t GetSpecialDispid(uint32_t index);
    // Slot 9: the DISPID of a NUL-terminated name in any letter case; kDispidUnknown when the
    // table has no such member (also for null).
    virtual int32_t GetDispidOfName(const char16_t* name);
    // Slot 13: the member call (flags 1 method, 2 or 3 get, 4 put, 8 put by reference). The
    // name is informational and may be null. Errors are raised as CMacroException.
    virtual void InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, CMacroArgs& args,
                                CMacroValue& result);
    // Slot 19: a bound part is never the Nothing object.
    virtual bool IsNotNothing() const { return true; }
    // Slot 20: writes this part into `result` as an owned object value, with a new reference.
    virtual void MakeSelfValue(CMacroValue& result);
    // Slot 21: the object the part lives in.
    virtual plat::CCmdTarget* GetOuterObject() const;

    // The default member's value, read with flags 3 and no arguments; false without one.
    [[nodiscard]] bool GetDefaultValue(CMacroValue* out) override;

    // The member a call without a name reaches: special entry 2, else the member at DISPID 0;
    // kDispidUnknown when there is neither.
    int32_t DefaultMemberDispid();

    const MemberTableDesc* GetTable() const { return table_; }
    uint16_t GetFlags() const { return flags_; }

private:
    friend void BindDispatchPart(CDispatchPart& part, plat::CCmdTarget& outer, const MemberTableDesc& table);

    const MemberTableDesc* table_ = nullptr;
    uint16_t offset_ = 0;  // part address minus outer address
    uint16_t flags_ = 0;
};

// Binds a part to its outer object and member table; run once in the outer constructor.
void BindDispatchPart(CDispatchPart& part, plat::CCmdTarget& outer, const MemberTableDesc& table);

// Calls the default member; raises the no-default-value error when the object has none.
void InvokeDefaultMember(CDispatchPart& object, uint32_t flags, CMacroArgs& args, CMacroValue& result);

// Free forms of slots 8, 20 and 21.
inline int32_t GetSpecialDispid(CDispatchPart& part, uint32_t index) { return part.GetSpecialDispid(index); }
inline plat::CCmdTarget* GetOuterObject(const CDispatchPart& part) { return part.GetOuterObject(); }
inline void MakeSelfValue(CDispatchPart& part, CMacroValue& result) { part.MakeSelfValue(result); }

// The extended dispatch interface of an object. Takes over the caller's reference to `dispatch`
// and releases it; the answer holds the reference its query added. Null for null or when the
// object has none.
plat::ComPtr<CDispatchPart> GetExtendedDispatch(plat::ComPtr<plat::IUnknown> dispatch);

}  // namespace kelto
