/*
 * Walks by late-bound calls from a global object down to the object inside a named element,
 * testing the links on the way so that a missing one ends the walk with null.
 */
#include "library/file/system_project_element.h"

#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"

namespace klib {

plat::ComPtr<kelto::CDispatchPart> SystemProjectElementObject(const char16_t* name) {
    const plat::ComPtr<kelto::CDispatchPart> projects = GetGlobalObject(u"Projects");
    if (!projects) return {};
    // One value is reused for each link; this works because ObjectOf has put the previous object
    // into its own pointer first.
    kelto::CMacroValue value;
    if (!GetPropertyByName(*projects, u"SystemCurrent", value)) return {};
    const plat::ComPtr<kelto::CDispatchPart> system = ObjectOf(value);
    if (!system || !GetPropertyByName(*system, u"Elements", value)) return {};
    const plat::ComPtr<kelto::CDispatchPart> elements = ObjectOf(value);
    if (!elements) return {};
    CallDefaultMember(*elements, value, kelto::CMacroArgSpec().SetWide(name));
    const plat::ComPtr<kelto::CDispatchPart> element = ObjectOf(value);
    if (!element || !CallMethodByName(*element, u"Get", &value)) return {};
    return ObjectOf(value);
}

}  // namespace klib
