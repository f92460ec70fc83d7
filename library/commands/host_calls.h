#pragma once
// The calls the selection commands make on the host's and the control's global objects and on
// the library's other procedures. A missing global object or member makes the step do nothing
// (a read gives 0); the procedures are called by name.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "platform/com/unknown.h"

namespace klib {

void PutOnGlobal(const char16_t* global, const char16_t* member, const kelto::CMacroArgSpec& value);
int32_t LongOnGlobal(const char16_t* global, const char16_t* member);
bool BoolOnGlobal(const char16_t* global, const char16_t* member);

template <std::same_as<kelto::CMacroArgSpec>... Specs>
void CallOnGlobal(const char16_t* global, const char16_t* method, kelto::CMacroValue* result, const Specs&... specs) {
    if (const plat::ComPtr<kelto::CDispatchPart> object = GetGlobalObject(global)) {
        static_cast<void>(CallMethodByName(*object, method, result, specs...));
    }
}

template <std::same_as<kelto::CMacroArgSpec>... Specs>
int32_t LongResultOnGlobal(const char16_t* global, const char16_t* method, const Specs&... specs) {
    kelto::CMacroValue result;
    CallOnGlobal(global, method, &result, specs...);
    return kelto::Dereferenced(result).ToLong();
}

// The object an object-valued property of a global object holds, or null.
plat::ComPtr<kelto::CDispatchPart> ObjectOnGlobal(const char16_t* global, const char16_t* member);

// A member of an object the same way: a missing one is not written, and reads as 0, "" or null.
void PutLongMember(kelto::CDispatchPart& object, const char16_t* member, int32_t value);
void PutBoolMember(kelto::CDispatchPart& object, const char16_t* member, bool value);
void PutTextMember(kelto::CDispatchPart& object, const char16_t* member, std::u16string_view value);
int32_t LongMemberOf(kelto::CDispatchPart& object, const char16_t* member);
bool BoolMemberOf(kelto::CDispatchPart& object, const char16_t* member);
std::u16string TextMemberOf(kelto::CDispatchPart& object, const char16_t* member);
// Puts a member needs: a missing one raises the member-not-found error.
void PutRequiredLongMember(kelto::CDispatchPart& object, const char16_t* member, int32_t value);
void PutRequiredTextMember(kelto::CDispatchPart& object, const char16_t* member, const std::u16string& value);
plat::ComPtr<kelto::CDispatchPart> ObjectMemberOf(kelto::CDispatchPart& object, const char16_t* member);

// The waits of one selection: a read of WorkPlace.Revolve answers what a notice put into it. A
// selection waits at most a bounded number of times; past that every wait answers 0 (cancel).
void StartWaitBudget();
int32_t ReadRevolve();
void PutRevolve(int32_t answer);
// A procedure without arguments run by name (a wait such as "RangeStart?"); its result as a long.
int32_t LongProcedureResult(const char16_t* name);

void ShowGuidance(std::u16string_view text);
void SetGrayout(int32_t id);
void ResetGrayout(int32_t id);
void SetCursorDisableStage(std::u16string_view commandName);

// The edition (1 standard, 2 and 3 school), the user's key assignment, range start type and
// execute-point type.
int32_t EditionIndex();
int32_t KeyAssignmentSetting();
int32_t RangeStartTypeSetting();
int32_t ExecutePointTypeSetting();
// The active window's function mode, 1 to 16 (0 none).
int32_t WindowFunctionMode();

// Argument k of a procedure's frame (a reference followed) as a long.
int32_t LongArgumentAt(const kelto::CMacroArgs& args, uint32_t k);

// The elements of an array value in key order, as numbers or as texts.
std::vector<int32_t> LongsOfArray(const kelto::CMacroValue& array);
std::vector<std::u16string> TextsOfArray(const kelto::CMacroValue& array);

}  // namespace klib
