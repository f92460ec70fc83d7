/*
 * Finds host objects by wide, runtime-string or 8-bit name. The wide form goes through the string
 * form, the 8-bit form through a local conversion buffer, and both end in the same lookup by view.
 */
#include "library/frame/global_object_access.h"

#include <string_view>

#include "common/dispatch/global_objects.h"
#include "library/frame/ansi_member_name.h"

namespace klib {

plat::ComPtr<kelto::CDispatchPart> GetApplication() { return plat::ComPtr(kelto::PeekApplicationObject()); }

kelto::CDispatchPart* PeekApplication() { return kelto::PeekApplicationObject(); }

plat::ComPtr<kelto::CDispatchPart> GetGlobalObject(const char16_t* name) {
    const kelto::CMacroString holder = kelto::CMacroString::ConstructFromWide(name);
    return GetGlobalObjectByString(holder);
}

plat::ComPtr<kelto::CDispatchPart> GetGlobalObjectByString(const kelto::CMacroString& name) {
    return kelto::LookupGlobalObject(name.View());
}

plat::ComPtr<kelto::CDispatchPart> FindGlobalObjectA(const char* name) {
    AnsiMemberName converted;
    // A name that does not convert returns null before any lookup, so the caller cannot tell it
    // from an unknown name.
    if (!ConvertAnsiMemberName(name, converted)) return nullptr;
    return kelto::LookupGlobalObject(std::u16string_view(converted.Get()));
}

}  // namespace klib
