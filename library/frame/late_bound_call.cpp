/*
 * Calls an object's members by name: the name is turned into a DISPID, an argument frame is set
 * up, and the object's own invocation runs. Typed specs go through a TypedArgFrame and 8-bit names
 * through a CallerFrame around the caller's arguments, and both paths meet in one helper that
 * reports a missing member as false. The default-member calls skip the name lookup and so have no
 * such answer.
 */
#include "library/frame/late_bound_call.h"

#include <cstdint>

#include "library/frame/ansi_member_name.h"
#include "library/frame/typed_arg_frame.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Looks the name up and, when found, invokes (clearing the result first when asked); false
// when the object has no such member.
[[nodiscard]] bool InvokeIfFound(kelto::CDispatchPart& object, const char16_t* name, uint32_t flags, CMacroArgs& args,
                   CMacroValue& result, bool clearResult = false) {
    const int32_t dispid = object.GetDispidOfName(name);
    if (dispid == kelto::kDispidUnknown) return false;
    // A missing member has already returned here, so a caller that tries a name in vain keeps its
    // old value.
    if (clearResult) result.Clear();
    object.InvokeByDispid(dispid, name, flags, args, result);
    return true;
}

// Serves both kinds of put, which differ only in the flag. The frame is built before the lookup,
// so the specs are converted even when the object has no such member. The result is a throwaway
// that the invocation needs as an argument.
[[nodiscard]] bool PutByName(kelto::CDispatchPart& object, const char16_t* name, uint32_t flags, ArgSpecList specs) {
    TypedArgFrame frame(specs);
    CMacroValue result;
    return InvokeIfFound(object, name, flags, frame.Get(), result);
}

// The 8-bit forms: the caller's frame (or an empty one) and a result value.
[[nodiscard]] bool InvokeByAnsiName(kelto::CDispatchPart& object, const char* name, uint32_t flags, CMacroArgs* args,
                      CMacroValue& result) {
    AnsiMemberName converted;
    // Conversion comes before the frame, so a name that fails here returns without touching the
    // caller's arguments.
    if (!ConvertAnsiMemberName(name, converted)) return false;
    // Null args give an empty frame, so the invocation gets a reference in either case.
    CallerFrame frame(args);
    return InvokeIfFound(object, converted.Get(), flags, frame.Get(), result);
}

}  // namespace

bool GetPropertyByNameV(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue& result,
                        ArgSpecList specs) {
    TypedArgFrame frame(specs);
    return InvokeIfFound(object, name, kelto::invoke_flag::kMethodOrGet, frame.Get(), result,
                                            true);
}

bool CallMethodByNameV(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue* result,
                       ArgSpecList specs) {
    TypedArgFrame frame(specs);
    // A null result is allowed, since CallResult then supplies a scratch value. It is declared
    // after the frame, so the arguments are already converted when it clears the caller's value,
    // and it is destroyed before the frame is popped.
    CallResult target(result);
    return InvokeIfFound(object, name, kelto::invoke_flag::kMethod, frame.Get(), target.Get());
}

// For an indexed put such as item(2) = 7 the specs are 2 and then 7.
bool PutPropertyByNameV(kelto::CDispatchPart& object, const char16_t* name, ArgSpecList specs) {
    return PutByName(object, name, kelto::invoke_flag::kPropertyPut, specs);
}

bool PutRefPropertyByNameV(kelto::CDispatchPart& object, const char16_t* name, ArgSpecList specs) {
    return PutByName(object, name, kelto::invoke_flag::kPropertyPutRef, specs);
}

void CallDefaultMemberV(kelto::CDispatchPart& object, kelto::CMacroValue& result, ArgSpecList specs) {
    TypedArgFrame frame(specs);
    // Cleared before the object is asked, so the old value is lost even when the call then raises
    // the no-default-value error.
    result.Clear();
    kelto::InvokeDefaultMember(object, kelto::invoke_flag::kMethod, frame.Get(), result);
}

void CallDefaultMemberArgs(kelto::CDispatchPart& object, kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::InvokeDefaultMember(object, kelto::invoke_flag::kMethod, args, result);
}

bool GetPropertyByNameA(kelto::CDispatchPart& object, const char* name, kelto::CMacroArgs* args,
                        kelto::CMacroValue& result) {
    return InvokeByAnsiName(object, name, kelto::invoke_flag::kMethodOrGet, args, result);
}

bool CallMethodByNameA(kelto::CDispatchPart& object, const char* name, kelto::CMacroArgs* args,
                       kelto::CMacroValue* result) {
    // The invocation takes its result by reference, so a null result is replaced by this local,
    // whose content is dropped on return.
    kelto::CMacroValue local;
    return InvokeByAnsiName(object, name, kelto::invoke_flag::kMethod, args,
                                               result ? *result : local);
}

bool PutPropertyByNameA(kelto::CDispatchPart& object, const char* name, kelto::CMacroArgs& args) {
    kelto::CMacroValue local;
    return InvokeByAnsiName(object, name, kelto::invoke_flag::kPropertyPut, &args, local);
}

bool PutRefPropertyByNameA(kelto::CDispatchPart& object, const char* name, kelto::CMacroArgs& args) {
    kelto::CMacroValue local;
    return InvokeByAnsiName(object, name, kelto::invoke_flag::kPropertyPutRef, &args, local);
}

}  // namespace klib
