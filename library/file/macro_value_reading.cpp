#include "library/file/macro_value_reading.h"

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "library/file/save_types.h"

namespace klib {

int32_t TypeCodeOf(const kelto::CMacroValue& value) {
    if (IsTextValue(value)) return TypeCodeFromName(TextOf(value));
    return Dereferenced(value).ToLong();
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
