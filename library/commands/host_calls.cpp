/*
 * Wraps late-bound reads, writes and procedure calls on the host's objects in typed helpers. Most
 * are lenient: a missing global object or a failed write is passed over, and a failed member read
 * gives 0, false, an empty text or no object. Only the two PutRequired helpers hand a failed write
 * to RequireMember. Values are dereferenced before conversion, since the host may answer with a
 * reference to a value. Reads of Revolve draw on one shared budget, which StartWaitBudget refills.
 */
#include "library/commands/host_calls.h"

#include <type_traits>

#include "common/runtime/macro_array.h"
#include "library/file/function_mode.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Far more waits than a user gives one selection; a host that never answers ends it as cancelled.
constexpr int32_t kMostWaitsInSelection = 100000;
// Starts full; ReadRevolve only counts it down, so each new selection needs StartWaitBudget first.
int32_t g_waitsLeft = kMostWaitsInSelection;

// Leaves out as it was when the object is missing, so the callers pass a fresh value and convert
// that.
void ReadOnGlobal(const char16_t* global, const char16_t* member, CMacroValue& out) {
    if (const plat::ComPtr<kelto::CDispatchPart> object = GetGlobalObject(global)) {
        static_cast<void>(GetPropertyByName(*object, member, out));
    }
}

// The converter's return type decides the element type: ToLong makes a vector of int32_t, TextOf
// one of strings.
template <typename Convert>
auto ItemsOfArray(const CMacroValue& array, Convert convert) {
    std::vector<std::invoke_result_t<Convert, const CMacroValue&>> items;
    const CMacroValue& resolved = kelto::Dereferenced(array);
    // A value that is no array, or an array value holding none, gives an empty vector instead of
    // an error.
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return items;
    resolved.GetArray()->ForEach([&](const auto&, const CMacroValue& item) { items.push_back(convert(item)); });
    return items;
}

}  // namespace

int32_t LongProcedureResult(const char16_t* name) {
    CMacroValue result;
    CallProcedure(name, &result);
    return kelto::Dereferenced(result).ToLong();
}

void PutOnGlobal(const char16_t* global, const char16_t* member, const CMacroArgSpec& value) {
    if (const plat::ComPtr<kelto::CDispatchPart> object = GetGlobalObject(global)) {
        static_cast<void>(PutPropertyByName(*object, member, value));
    }
}

int32_t LongOnGlobal(const char16_t* global, const char16_t* member) {
    CMacroValue value;
    ReadOnGlobal(global, member, value);
    return kelto::Dereferenced(value).ToLong();
}

bool BoolOnGlobal(const char16_t* global, const char16_t* member) {
    CMacroValue value;
    ReadOnGlobal(global, member, value);
    return kelto::Dereferenced(value).ToBool();
}

plat::ComPtr<kelto::CDispatchPart> ObjectOnGlobal(const char16_t* global, const char16_t* member) {
    CMacroValue value;
    ReadOnGlobal(global, member, value);
    return ObjectOf(value);
}

void PutLongMember(kelto::CDispatchPart& object, const char16_t* member, int32_t value) {
    static_cast<void>(PutPropertyByName(object, member, CMacroArgSpec().SetLong(value)));
}

// For writes the caller cannot go on without; PutLongMember does the same write and ignores a
// failure.
void PutRequiredLongMember(kelto::CDispatchPart& object, const char16_t* member, int32_t value) {
    RequireMember(PutPropertyByName(object, member, CMacroArgSpec().SetLong(value)));
}

void PutRequiredTextMember(kelto::CDispatchPart& object, const char16_t* member, const std::u16string& value) {
    RequireMember(PutPropertyByName(object, member, CMacroArgSpec().SetWide(value.c_str())));
}

void PutBoolMember(kelto::CDispatchPart& object, const char16_t* member, bool value) {
    static_cast<void>(PutPropertyByName(object, member, CMacroArgSpec().SetBool(value ? 1 : 0)));
}

void PutTextMember(kelto::CDispatchPart& object, const char16_t* member, std::u16string_view value) {
    // SetWide takes a bare pointer and a view need not end in a null character, so the text is
    // copied into a string that lives until the call is over. ShowGuidance and
    // SetCursorDisableStage copy for the same reason.
    const std::u16string held(value);
    static_cast<void>(PutPropertyByName(object, member, CMacroArgSpec().SetWide(held.c_str())));
}

int32_t LongMemberOf(kelto::CDispatchPart& object, const char16_t* member) {
    CMacroValue value;
    if (!GetPropertyByName(object, member, value)) return 0;
    return kelto::Dereferenced(value).ToLong();
}

bool BoolMemberOf(kelto::CDispatchPart& object, const char16_t* member) {
    CMacroValue value;
    // The value is converted only if the read succeeded, so a failed read is false.
    return GetPropertyByName(object, member, value) && kelto::Dereferenced(value).ToBool();
}

std::u16string TextMemberOf(kelto::CDispatchPart& object, const char16_t* member) {
    CMacroValue value;
    if (!GetPropertyByName(object, member, value)) return {};
    return TextOf(kelto::Dereferenced(value));
}

plat::ComPtr<kelto::CDispatchPart> ObjectMemberOf(kelto::CDispatchPart& object, const char16_t* member) {
    CMacroValue value;
    if (!GetPropertyByName(object, member, value)) return nullptr;
    return ObjectOf(value);
}

void StartWaitBudget() { g_waitsLeft = kMostWaitsInSelection; }

// Each call uses up one wait. After 100000 of them the next call answers 0 without asking the
// host, which ends a selection that would otherwise wait forever.
int32_t ReadRevolve() {
    if (g_waitsLeft <= 0) return 0;
    --g_waitsLeft;
    return LongOnGlobal(u"WorkPlace", u"Revolve");
}

// Answering a wait costs nothing from the budget.
void PutRevolve(int32_t answer) { PutOnGlobal(u"WorkPlace", u"Revolve", CMacroArgSpec().SetLong(answer)); }

void ShowGuidance(std::u16string_view text) {
    const std::u16string held(text);
    CallProcedure(u"DisplayGuidance", nullptr, CMacroArgSpec().SetWide(held.c_str()));
}

void SetGrayout(int32_t id) { CallProcedure(u"SetGrayoutMode", nullptr, CMacroArgSpec().SetLong(id)); }
void ResetGrayout(int32_t id) { CallProcedure(u"ResetGrayoutMode", nullptr, CMacroArgSpec().SetLong(id)); }

void SetCursorDisableStage(std::u16string_view commandName) {
    const std::u16string held(commandName);
    CMacroValue stage;
    CallOnGlobal(u"KeltoStatus", u"GetDisableStage", &stage, CMacroArgSpec().SetWide(held.c_str()));
    // The stage goes on in the type the host gave it, with no conversion. It is passed by
    // reference, so the local value has to outlive this call.
    PutOnGlobal(u"Cursor", u"DisableStage", CMacroArgSpec().SetValueRef(&stage));
}

// This and the settings below are asked anew at each call and not kept, so a change takes effect
// at once.
int32_t EditionIndex() { return LongProcedureResult(u"GETMYPROCESS"); }
int32_t KeyAssignmentSetting() { return LongProcedureResult(u"GETKEYASSIGNMENT"); }
int32_t RangeStartTypeSetting() { return LongProcedureResult(u"GETRANGESTARTTYPE"); }
int32_t ExecutePointTypeSetting() { return LongProcedureResult(u"GETEXECUTEPOINTTYPE"); }
int32_t WindowFunctionMode() { return GetFunctionMode(); }

// k counts from 0 and must be below the number of arguments the macro passed, because the item is
// dereferenced straight away.
int32_t LongArgumentAt(const kelto::CMacroArgs& args, uint32_t k) { return kelto::Dereferenced(*args.GetItem(k)).ToLong(); }

std::vector<int32_t> LongsOfArray(const CMacroValue& array) {
    // Items are dereferenced one by one, as an array may hold references; items 1 and 6 give the
    // vector 1, 6.
    return ItemsOfArray(array, [](const CMacroValue& item) { return kelto::Dereferenced(item).ToLong(); });
}

std::vector<std::u16string> TextsOfArray(const CMacroValue& array) { return ItemsOfArray(array, TextOf); }

}  // namespace klib
