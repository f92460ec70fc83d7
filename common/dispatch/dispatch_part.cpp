/*
 * Lets an object nested inside a command target act as that target's dispatch interface. Binding
 * records the member table and the part's distance from its outer object; after that, identity and
 * reference counting are passed to the outer object, while names and calls are resolved against
 * the table. BindDispatchPart therefore has to run before the part is handed out. Default members
 * and the way back from a plain interface pointer to a part are handled here too.
 */
#include "common/dispatch/dispatch_part.h"

#include <cstdlib>
#include <string_view>

#include "common/runtime/macro_error.h"
#include "common/dispatch/member_invoke.h"
#include "common/dispatch/member_lookup.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kelto {

// Keeps the table's address and not a copy, so the table must outlive the part, as a class's
// static kMembers does. The limit of 0xFFFF is what the 16-bit offset_ can hold.
void BindDispatchPart(CDispatchPart& part, plat::CCmdTarget& outer, const MemberTableDesc& table) {
    const auto partAddress = reinterpret_cast<uintptr_t>(&part);
    const auto outerAddress = reinterpret_cast<uintptr_t>(&outer);
    // The part lies a few bytes into its outer object; anything else is a construction error
    // that would later turn every call into a stray pointer.
    if (partAddress < outerAddress || partAddress - outerAddress > 0xFFFF) std::abort();
    part.table_ = &table;
    part.offset_ = static_cast<uint16_t>(partAddress - outerAddress);
    part.flags_ = CDispatchPart::kBoundFlag;
}

// The part has no identity or count of its own: a reference to it is one to the outer object,
// which keeps both alive together.
plat::HRESULT CDispatchPart::QueryInterface(const plat::IID& iid, void** out) {
    return GetOuterObject()->ExternalQueryInterface(iid, out);
}

uint32_t CDispatchPart::AddRef() { return GetOuterObject()->ExternalAddRef(); }

uint32_t CDispatchPart::Release() { return GetOuterObject()->ExternalRelease(); }

// Only the first name is looked up, as the member. Any further names, which in IDispatch are
// argument names, are answered as unknown, so asking for a known member plus one argument fills
// dispids[0] but still returns DISP_E_UNKNOWNNAME.
plat::HRESULT CDispatchPart::GetIDsOfNames(std::span<const char16_t* const> names, std::span<int32_t> dispids) {
    if (names.empty() || dispids.size() < names.size()) return plat::E_INVALIDARG;
    dispids[0] = GetDispidOfName(names[0]);
    bool allKnown = dispids[0] != kDispidUnknown;
    for (size_t i = 1; i < names.size(); ++i) {
        dispids[i] = kDispidUnknown;
        allKnown = false;
    }
    return allKnown ? plat::S_OK : plat::DISP_E_UNKNOWNNAME;
}

int32_t CDispatchPart::GetSpecialDispid(uint32_t index) {
    return table_ ? GetSpecialMember(*table_, index) : kDispidUnknown;
}

int32_t CDispatchPart::GetDispidOfName(const char16_t* name) {
    if (!table_ || !name) return kDispidUnknown;
    return FindMemberDispid(*table_, std::u16string_view(name));
}

// The call goes by dispid alone; name is not used here. InvokeMember gets the outer object, since
// that is where the member functions live.
void CDispatchPart::InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, CMacroArgs& args,
                                   CMacroValue& result) {
    if (!table_) RaiseMacroError(MacroErrorCode::kMemberNotFound);
    InvokeMember(*GetOuterObject(), *table_, dispid, flags, args, result);
}

// Asks for a reference to be added, so the value holds its own besides the caller's.
void CDispatchPart::MakeSelfValue(CMacroValue& result) { result.SetObject(this, macro_ref::kAddRef); }

// Undoes the sum made at binding: a part at 0x1010 with offset_ 0x10 gives the outer object at
// 0x1000. The result is right only for a bound part that still lies inside its object.
plat::CCmdTarget* CDispatchPart::GetOuterObject() const {
    return reinterpret_cast<plat::CCmdTarget*>(reinterpret_cast<uintptr_t>(this) - offset_);
}

// A default named in the table's special members wins; the standard value dispid is tried next,
// and only if the table has a record for it.
int32_t CDispatchPart::DefaultMemberDispid() {
    const int32_t special = GetSpecialDispid(special_member::kDefault);
    if (special != kDispidUnknown) return special;
    return table_ && FindMemberRecord(*table_, kDispidValue) ? kDispidValue : kDispidUnknown;
}

// False means there was nothing to call or nowhere to put the value. InvokeDefaultMember raises an
// error for a missing default instead.
bool CDispatchPart::GetDefaultValue(CMacroValue* out) {
    const int32_t dispid = DefaultMemberDispid();
    if (dispid == kDispidUnknown || !out) return false;
    CMacroArgs none(0);
    InvokeByDispid(dispid, nullptr, invoke_flag::kMethodOrGet, none, *out);
    return true;
}

void InvokeDefaultMember(CDispatchPart& object, uint32_t flags, CMacroArgs& args, CMacroValue& result) {
    const int32_t dispid = object.DefaultMemberDispid();
    if (dispid == kDispidUnknown) RaiseMacroError(MacroErrorCode::kNoDefaultValue);
    object.InvokeByDispid(dispid, nullptr, flags, args, result);
}

// A null pointer or an object without the extended interface gives null, not an error.
// QueryInterface has already added a reference, so the result is attached without adding another.
// The cast passes through IUnknown because that is the pointer type the interface map hands out.
plat::ComPtr<CDispatchPart> GetExtendedDispatch(plat::ComPtr<plat::IUnknown> dispatch) {
    if (!dispatch) return nullptr;
    void* found = nullptr;
    if (plat::Failed(dispatch->QueryInterface(IID_IMacroDispatch, &found)) || !found) return nullptr;
    // The interface map answers this identifier only with a dispatch part.
    return plat::ComPtr<CDispatchPart>::Attach(static_cast<CDispatchPart*>(static_cast<plat::IUnknown*>(found)));
}

}  // namespace kelto
