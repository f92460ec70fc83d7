#include "library/file/macro_value_reading.h"

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "library/file/save_types.h"

namespace klib {

const kelto::CMacroValue& Dereferenced(const kelto::CMacroValue& value) {
    if (value.GetType() == kelto::macro_type::kValueRef && value.GetValueRef()) return *value.GetValueRef();
    return value;
}

kelto::CMacroValue& Dereferenced(kelto::CMacroValue& value) {
    if (value.GetType() == kelto::macro_type::kValueRef && value.GetValueRef()) return *value.GetValueRef();
    return value;
}

bool IsTextValue(const kelto::CMacroValue& value) {
    return Dereferenced(value).GetType() == kelto::macro_type::kString;
}

std::u16string TextOf(const kelto::CMacroValue& value) {
    kelto::CMacroString text;
    Dereferenced(value).ToString(text);
    return std::u16string(text.View());
}

int32_t TypeCodeOf(const kelto::CMacroValue& value) {
    if (IsTextValue(value)) return TypeCodeFromName(TextOf(value));
    return Dereferenced(value).ToLong();
}

void SetTextValue(kelto::CMacroValue& target, std::u16string_view text) {
    kelto::CMacroString holder;
    holder.AppendChars(text.data(), static_cast<uint32_t>(text.size()));
    target.Clear();
    target.SetString(holder);
    target.TakeOwnership();
}

plat::ComPtr<kelto::CDispatchPart> ObjectOf(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& object = Dereferenced(value);
    if (!IsObjectValue(object, 2)) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
}

void RequireMember(bool found) {
    if (!found) kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
}

}  // namespace klib
