#pragma once
// What the toolbox start's steps share: string keys of arrays, an array's element, and property
// puts that a start cannot do without (a missing member raises the member-not-found error).

#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"

namespace klib {

kelto::MacroArray::Key NameKey(std::u16string_view name);
// The array's element at the key; null when the value is no array or has no such element.
const kelto::CMacroValue* ItemOfArray(const kelto::CMacroValue& array, const kelto::MacroArray::Key& key);

// A failure of work not built yet, which the toolbox steps pass on instead of catching.
bool IsNotImplementedError(const kelto::CMacroException& error);

void PutBoolProperty(kelto::CDispatchPart& object, const char16_t* name, bool value);
void PutLongProperty(kelto::CDispatchPart& object, const char16_t* name, int32_t value);
void PutTextProperty(kelto::CDispatchPart& object, const char16_t* name, std::u16string_view value);

}  // namespace klib
