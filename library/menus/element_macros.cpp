/*
 * Fills an object's macros from an element of the system project. The stored object is reached
 * through the project's `Elements`, the named element and its `Get`, and is then handed to
 * `ReadFrom` of the target's `Macros`. When a link of that chain is missing, the target is left as
 * it was and the caller is not told.
 */
#include "library/menus/element_macros.h"

#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

DispatchPtr PropertyObject(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    // Null stands both for a property that cannot be read and for one that holds no object.
    if (!GetPropertyByName(object, name, value)) return nullptr;
    return ObjectOf(value);
}

DispatchPtr StoredElementObject(const char16_t* elementName) {
    const DispatchPtr system = FindSystemProject();
    const DispatchPtr elements = system ? PropertyObject(*system, u"Elements") : nullptr;
    if (!elements) return nullptr;
    CMacroValue element;
    // The outcome is not looked at here; whether an element was found shows in the object test
    // below.
    CallDefaultMember(*elements, element, CMacroArgSpec().SetWide(elementName));
    const DispatchPtr found = ObjectOf(element);
    CMacroValue stored;
    if (!found || !CallMethodByName(*found, u"Get", &stored)) return nullptr;
    return ObjectOf(stored);
}

}  // namespace

void LoadElementMacros(kelto::CDispatchPart& object, const char16_t* elementName) {
    const DispatchPtr stored = StoredElementObject(elementName);
    const DispatchPtr macros = stored ? PropertyObject(object, u"Macros") : nullptr;
    if (!macros) return;
    // The result is dropped, so a refused `ReadFrom` is not reported either.
    static_cast<void>(CallMethodByName(*macros, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(stored.Get())));
}

}  // namespace klib
