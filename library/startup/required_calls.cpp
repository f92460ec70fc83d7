/*
 * Makes late-bound calls on host objects strict: each helper hands back a usable result or raises
 * the member-not-found error. They build on one another, a property being fetched by name and its
 * value then turned into a dispatch object, and ForEachItem uses them to walk a collection.
 * Callers can therefore chain results without null tests.
 */
#include "library/startup/required_calls.h"

#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"

namespace klib {

void RaiseNotBuilt() { kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented); }
void RaiseMissingMember() { kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound); }

plat::ComPtr<kelto::CDispatchPart> RequireGlobal(const char16_t* name) {
    auto object = GetGlobalObject(name);
    if (!object) RaiseMissingMember();
    return object;
}

plat::ComPtr<kelto::CDispatchPart> RequireObject(const kelto::CMacroValue& value) {
    // An object value can still hold Nothing, so the type test alone is not enough.
    if (value.GetType() != kelto::macro_type::kObject || !kelto::runtime::IsNotNothing(value.GetObject())) {
        RaiseMissingMember();
    }
    auto object = kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
    if (!object) RaiseMissingMember();
    return object;
}

plat::ComPtr<kelto::CDispatchPart> RequireObjectProperty(kelto::CDispatchPart& object, const char16_t* name) {
    kelto::CMacroValue value;
    if (!GetPropertyByName(object, name, value)) RaiseMissingMember();
    return RequireObject(value);
}

int32_t RequireLongProperty(kelto::CDispatchPart& object, const char16_t* name) {
    kelto::CMacroValue value;
    if (!GetPropertyByName(object, name, value)) RaiseMissingMember();
    return value.ToLong();
}

void ForEachItem(kelto::CDispatchPart& collection, const std::function<void(kelto::CDispatchPart&)>& visit) {
    const int32_t count = RequireLongProperty(collection, u"Count");
    // Count was read once, so items added or removed by a visit do not change the places asked
    // for: a count of 3 gives 1, 2 and 3.
    for (int32_t index = 1; index <= count; ++index) {
        kelto::CMacroValue item;
        CallDefaultMember(collection, item, kelto::CMacroArgSpec().SetLong(index));
        visit(*RequireObject(item));
    }
}

}  // namespace klib
