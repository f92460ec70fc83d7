/*
 * Examines argument values ahead of their conversion. The numeric and string tests first put
 * objects through the default-member test, which asks the object's dispatch part and then resolves
 * a shallow copy. The array copy accepts an array or a reference to one, and is the only test here
 * that catches runtime errors.
 */
#include "library/frame/macro_value_tests.h"

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/member_table.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"

namespace klib {
namespace {

using kelto::CMacroValue;
namespace macro_type = kelto::macro_type;
namespace macro_tag = kelto::macro_tag;

bool HoldsObject(const CMacroValue& value) { return (value.GetTag() & macro_tag::kObjectKinds) != 0; }

// Whether the object names no member the default value could come from.
bool LacksDefaultMember(const CMacroValue& copy) {
    // The unknown kind, a null object and an object without the dispatch interface all count as
    // not lacking a default member; the resolving step in HasDefaultMember then decides about
    // them.
    if (copy.GetType() == macro_type::kUnknown) return false;
    plat::IUnknown* object = copy.GetObject();
    if (object == nullptr) return false;
    kelto::CDispatchPart* part = nullptr;
    if (plat::Failed(object->QueryInterface(kelto::IID_IMacroDispatch, reinterpret_cast<void**>(&part))) || part == nullptr) {
        return false;
    }
    const bool lacks = part->DefaultMemberDispid() == kelto::kDispidUnknown;
    // A successful QueryInterface has added a reference, which is given back once the part has
    // answered.
    part->Release();
    return lacks;
}

bool IsArrayType(uint32_t type) { return type == macro_type::kFixedArray || type == macro_type::kArray; }

void CopyArrayInto(const CMacroValue& array, CMacroValue& target) {
    target.Clear();
    target.MakeArray();
    // A source with a null array pointer leaves the target as a new, empty array.
    if (const kelto::MacroArray* source = array.GetArray()) target.GetArray()->CopyFrom(*source);
}

}  // namespace

bool HasDefaultMember(const CMacroValue& value) {
    CMacroValue copy;
    copy.CopyShallow(value);
    if (HoldsObject(copy) && LacksDefaultMember(copy)) return false;
    // The resolved value is thrown away with the copy; the call is made for the error it raises
    // when no default value can be had.
    copy.ResolveIfOwned(macro_tag::kResolveAll);
    return true;
}

bool IsNumericValue(const CMacroValue& value) {
    if (HoldsObject(value) && !HasDefaultMember(value)) return false;
    const uint32_t type = value.GetType();
    // Relies on the numeric kinds having adjacent type codes, from byte up to code 9.
    return type >= macro_type::kByte && type <= macro_type::kCode9;
}

bool IsStringValue(const CMacroValue& value) {
    if (HoldsObject(value) && !HasDefaultMember(value)) return false;
    return value.GetType() == macro_type::kString;
}

bool CopyToArray(const CMacroValue& value, CMacroValue& target) {
    try {
        if (IsArrayType(value.GetType())) {
            CopyArrayInto(value, target);
            return true;
        }
        if (value.GetType() != macro_type::kValueRef) return false;
        CMacroValue referenced;
        referenced.CopyShallowResolved(value, macro_tag::kResolveRefs);
        if (IsArrayType(referenced.GetType())) CopyArrayInto(referenced, target);
        return true;
    } catch (const kelto::CMacroException& error) {
        // A not-implemented error passes on to the caller; any other runtime error is reset and
        // becomes a false answer.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return false;
    }
}

}  // namespace klib
