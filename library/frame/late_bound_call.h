#pragma once
// Calls of members of objects that the library does not link against (the host's objects, the
// document control's object model, the library's own objects), by name, through the callee's
// dispatch part: the name gives the DISPID, and the call goes to the part's invocation.
//
// The operations that take typed argument specs build a frame of that many arguments, convert
// spec i into argument i, and pop the frame afterwards, also when an error passes. Each answers
// true when the member exists and was invoked and false when the object has no such member;
// errors inside the member pass on as CMacroException.

#include <concepts>
#include <span>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

using ArgSpecList = std::span<const kelto::CMacroArgSpec* const>;

// Property get (flags 3). The result is cleared only when the member exists.
[[nodiscard]] bool GetPropertyByNameV(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue& result,
                        ArgSpecList specs);
// Method call (flags 1). A given result is cleared first, also when the member then turns out
// not to exist; without one, a scratch value takes the result and is cleared afterwards.
[[nodiscard]] bool CallMethodByNameV(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue* result,
                       ArgSpecList specs);
// Property put (flags 4) and put by reference (flags 8): the last spec is the new value, those
// before it the property's index arguments.
[[nodiscard]] bool PutPropertyByNameV(kelto::CDispatchPart& object, const char16_t* name, ArgSpecList specs);
[[nodiscard]] bool PutRefPropertyByNameV(kelto::CDispatchPart& object, const char16_t* name, ArgSpecList specs);

// The default member (method call without a name), for example a collection's item by index.
// CallDefaultMember clears the result first; CallDefaultMemberArgs passes the caller's frame and
// leaves the result as given. Raise the no-default-value error when the object has none.
void CallDefaultMemberV(kelto::CDispatchPart& object, kelto::CMacroValue& result, ArgSpecList specs);
void CallDefaultMemberArgs(kelto::CDispatchPart& object, kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The same calls with an 8-bit (code page 932) name and a frame the caller built (null for no
// arguments). A name that does not convert or has more than 63 units is not found. Afterwards
// the frame is trimmed back to its count before the call, which pops whatever the callee left
// on the value stack above it.
[[nodiscard]] bool GetPropertyByNameA(kelto::CDispatchPart& object, const char* name, kelto::CMacroArgs* args,
                        kelto::CMacroValue& result);
[[nodiscard]] bool CallMethodByNameA(kelto::CDispatchPart& object, const char* name, kelto::CMacroArgs* args,
                       kelto::CMacroValue* result);
[[nodiscard]] bool PutPropertyByNameA(kelto::CDispatchPart& object, const char* name, kelto::CMacroArgs& args);
[[nodiscard]] bool PutRefPropertyByNameA(kelto::CDispatchPart& object, const char* name, kelto::CMacroArgs& args);

// Variadic forms: the specs follow the fixed arguments, argument 0 first.
template <std::same_as<kelto::CMacroArgSpec>... Specs>
[[nodiscard]] bool GetPropertyByName(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue& result,
                       const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    return GetPropertyByNameV(object, name, result, ArgSpecList(list, sizeof...(Specs)));
}

template <std::same_as<kelto::CMacroArgSpec>... Specs>
[[nodiscard]] bool CallMethodByName(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue* result,
                      const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    return CallMethodByNameV(object, name, result, ArgSpecList(list, sizeof...(Specs)));
}

template <std::same_as<kelto::CMacroArgSpec>... Specs>
[[nodiscard]] bool PutPropertyByName(kelto::CDispatchPart& object, const char16_t* name, const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    return PutPropertyByNameV(object, name, ArgSpecList(list, sizeof...(Specs)));
}

template <std::same_as<kelto::CMacroArgSpec>... Specs>
[[nodiscard]] bool PutRefPropertyByName(kelto::CDispatchPart& object, const char16_t* name, const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    return PutRefPropertyByNameV(object, name, ArgSpecList(list, sizeof...(Specs)));
}

template <std::same_as<kelto::CMacroArgSpec>... Specs>
void CallDefaultMember(kelto::CDispatchPart& object, kelto::CMacroValue& result, const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    CallDefaultMemberV(object, result, ArgSpecList(list, sizeof...(Specs)));
}

}  // namespace klib
