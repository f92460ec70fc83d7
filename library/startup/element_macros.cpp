/*
 * Finds an element of the system project by name and lets a host object read that element's
 * macros. The path runs from the project to its Elements, to the element of that name, to the
 * object its Get returns, and finally to ReadFrom on the target's Macros. Each lookup returns null
 * when its step finds nothing, and the next one stops on that.
 */
#include "library/startup/element_macros.h"

#include <string_view>

#include "common/macro_value.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/system_project.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

// Follows a reference first, so a property that answers with a reference to an object works like
// one that answers with the object.
DispatchPtr HeldObject(const CMacroValue& given) {
    const CMacroValue& value = kelto::Dereferenced(given);
    if (!kelto::IsObjectValue(value, 2)) return nullptr;
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

DispatchPtr PropertyObject(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    if (!GetPropertyByName(object, name, value)) return nullptr;
    return HeldObject(value);
}

// The element of that name, found by walking the elements: the host's collection raises an
// error for a name it does not hold.
DispatchPtr FindElement(kelto::CDispatchPart& elements, std::u16string_view name) {
    CMacroValue count;
    if (!GetPropertyByName(elements, u"Count", count)) return nullptr;
    // Positions start at 1, and Count is fetched once before the walk. With a count of 0 the loop
    // is skipped and the answer is null.
    for (int32_t k = 1; k <= kelto::Dereferenced(count).ToLong(); ++k) {
        CMacroValue item;
        CallDefaultMember(elements, item, CMacroArgSpec().SetLong(k));
        // An item that holds no object, or has no Name, is passed over and the search goes on. The
        // first match wins.
        const DispatchPtr element = HeldObject(item);
        CMacroValue elementName;
        if (element && GetPropertyByName(*element, u"Name", elementName) &&
            TextOf(kelto::Dereferenced(elementName)) == name) {
            return element;
        }
    }
    return nullptr;
}

}  // namespace

plat::ComPtr<kelto::CDispatchPart> StoredElementObject(const char16_t* elementName) {
    const DispatchPtr system = FindSystemProject();
    const DispatchPtr elements = system ? PropertyObject(*system, u"Elements") : nullptr;
    if (!elements) return nullptr;
    const DispatchPtr found = FindElement(*elements, elementName);
    CMacroValue stored;
    if (!found || !CallMethodByName(*found, u"Get", &stored)) return nullptr;
    return HeldObject(stored);
}

void LoadElementMacros(kelto::CDispatchPart& object, const char16_t* elementName) {
    // The stored object is looked up first; without it the target's Macros is not even asked for.
    const DispatchPtr stored = StoredElementObject(elementName);
    const DispatchPtr macros = stored ? PropertyObject(object, u"Macros") : nullptr;
    if (!macros) return;
    static_cast<void>(CallMethodByName(*macros, u"ReadFrom", nullptr, CMacroArgSpec().SetObject(stored.Get())));
}

}  // namespace klib
