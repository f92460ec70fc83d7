/*
 * Small helpers for reading macro arrays and putting typed properties by name. The puts run
 * through RequireMember, so a missing member raises an error and is not skipped.
 */
#include "library/menus/toolbox_calls.h"

#include "common/macro_args.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"

namespace klib {

kelto::MacroArray::Key NameKey(std::u16string_view name) { return kelto::MacroArray::Key{std::u16string(name)}; }

const kelto::CMacroValue* ItemOfArray(const kelto::CMacroValue& array, const kelto::MacroArray::Key& key) {
    // The type is tested before GetArray is called, so a value of another type gives null just as
    // an absent key does.
    return array.GetType() == kelto::macro_type::kArray ? array.GetArray()->Find(key) : nullptr;
}

bool IsNotImplementedError(const kelto::CMacroException& error) {
    return error.GetError().code == kelto::MacroErrorCode::kNotImplemented;
}

void PutBoolProperty(kelto::CDispatchPart& object, const char16_t* name, bool value) {
    // Automation's true is -1, with all bits set, not 1.
    RequireMember(PutPropertyByName(object, name, kelto::CMacroArgSpec().SetBool(value ? -1 : 0)));
}

void PutLongProperty(kelto::CDispatchPart& object, const char16_t* name, int32_t value) {
    RequireMember(PutPropertyByName(object, name, kelto::CMacroArgSpec().SetLong(value)));
}

void PutTextProperty(kelto::CDispatchPart& object, const char16_t* name, std::u16string_view value) {
    // The copy supplies the ending null that a view may lack.
    const std::u16string text(value);
    RequireMember(PutPropertyByName(object, name, kelto::CMacroArgSpec().SetWide(text.c_str())));
}

}  // namespace klib
