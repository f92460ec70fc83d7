/*
 * Reads macro values and object members for the file commands, following references on the way.
 * There are two ways of handling absence: the member readers go through RequireMember and raise an
 * error, while ObjectOf, the array lookups and NumberValue answer with null or nullopt and leave
 * the decision to the caller. The typed member readers all build on ReadMember and convert what it
 * fetched.
 */
#include "library/file/macro_value_reading.h"

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "library/file/save_types.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {

// Text is tried first as a type name, so a text holding digits is looked up as a name and not
// converted to a number.
int32_t TypeCodeOf(const kelto::CMacroValue& value) {
    if (IsTextValue(value)) return TypeCodeFromName(TextOf(value));
    return Dereferenced(value).ToLong();
}

plat::ComPtr<kelto::CDispatchPart> ObjectOf(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& object = Dereferenced(value);
    if (!IsObjectValue(object, 2)) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
}

// Callers use the member straight after this call without another check, so the raise must not
// return to them.
void RequireMember(bool found) {
    if (!found) kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
}

plat::ComPtr<kelto::CDispatchPart> RequiredGlobal(const char16_t* name) {
    plat::ComPtr<kelto::CDispatchPart> object = GetGlobalObject(name);
    RequireMember(static_cast<bool>(object));
    return object;
}

// `out` may still hold a reference, which is why the long and bool readers below resolve it before
// converting.
void ReadMember(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue& out) {
    RequireMember(GetPropertyByName(object, name, out));
}

int32_t ReadLongMember(kelto::CDispatchPart& object, const char16_t* name) {
    kelto::CMacroValue held;
    ReadMember(object, name, held);
    return Dereferenced(held).ToLong();
}

bool ReadBoolMember(kelto::CDispatchPart& object, const char16_t* name) {
    kelto::CMacroValue held;
    ReadMember(object, name, held);
    return Dereferenced(held).ToBool();
}

std::u16string ReadTextMember(kelto::CDispatchPart& object, const char16_t* name) {
    kelto::CMacroValue held;
    ReadMember(object, name, held);
    return TextOf(held);
}

void CallPlainMethod(kelto::CDispatchPart& object, const char16_t* name) {
    RequireMember(CallMethodByName(object, name, nullptr));
}

// The pointer refers to a value held elsewhere and is not a copy, so use it before the array or
// the referenced value changes. A value that is not an array gives null, just as a missing index
// does.
const kelto::CMacroValue* ArrayElement(const kelto::CMacroValue& array, int32_t index) {
    const kelto::CMacroValue& resolved = Dereferenced(array);
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return nullptr;
    const kelto::CMacroValue* element = resolved.GetArray()->Find(kelto::MacroArray::Key{index});
    return element ? &Dereferenced(*element) : nullptr;
}

const kelto::CMacroValue* KeyedElement(const kelto::CMacroValue& array, const char16_t* key) {
    const kelto::CMacroValue& resolved = Dereferenced(array);
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return nullptr;
    const kelto::CMacroValue* element = resolved.GetArray()->Find(kelto::MacroArray::Key{std::u16string(key)});
    return element ? &Dereferenced(*element) : nullptr;
}

std::optional<int32_t> NumberValue(const kelto::CMacroValue* value) {
    if (!value) return std::nullopt;
    const kelto::CMacroValue& resolved = Dereferenced(*value);
    const uint32_t type = resolved.GetType();
    // Types outside this list, a bool or an array among them, are turned away before any
    // conversion is tried.
    if (type != kelto::macro_type::kShort && type != kelto::macro_type::kLong && type != kelto::macro_type::kDouble &&
        type != kelto::macro_type::kString) {
        return std::nullopt;
    }
    std::optional<int32_t> number;
    // `number` is assigned only once the conversion has returned, so a failed one leaves it
    // nullopt. That already tells the caller the outcome, and the reported status can be dropped.
    static_cast<void>(RunReportingHostErrors([&] { number = kelto::runtime::ConvertToLong(resolved); }));
    return number;
}

}  // namespace klib
