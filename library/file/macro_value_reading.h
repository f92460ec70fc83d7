#pragma once
// Values in the file commands: type arguments given as a name or a code, and the object a
// value holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "library/frame/macro_text_value.h"
#include "platform/com/unknown.h"

namespace klib {

// A type given as a type name (its code, -1 for an unknown name) or as a number.
int32_t TypeCodeOf(const kelto::CMacroValue& value);
// The extended dispatch of the object a value holds (a reference followed); null for no object.
plat::ComPtr<kelto::CDispatchPart> ObjectOf(const kelto::CMacroValue& value);

// A member of a host's or the control's object that the command needs: a missing one raises the
// runtime's member-not-found error.
void RequireMember(bool found);
// The host's global object of that name that the command needs: a missing one raises the
// runtime's member-not-found error.
plat::ComPtr<kelto::CDispatchPart> RequiredGlobal(const char16_t* name);

// Properties and methods the command needs (RequireMember on each): the value, as a long, bool
// or text; a method call without arguments.
void ReadMember(kelto::CDispatchPart& object, const char16_t* name, kelto::CMacroValue& out);
int32_t ReadLongMember(kelto::CDispatchPart& object, const char16_t* name);
bool ReadBoolMember(kelto::CDispatchPart& object, const char16_t* name);
std::u16string ReadTextMember(kelto::CDispatchPart& object, const char16_t* name);
void CallPlainMethod(kelto::CDispatchPart& object, const char16_t* name);

// A value (a reference followed) read as a 32-bit number: a number, or a text that converts;
// nullopt for a null pointer, any other value or one out of range.
std::optional<int32_t> NumberValue(const kelto::CMacroValue* value);

// Element `index` of an array value (references followed on both), null when there is none.
const kelto::CMacroValue* ArrayElement(const kelto::CMacroValue& array, int32_t index);
// The element of that name of a keyed array (references followed on both), null when there is none.
const kelto::CMacroValue* KeyedElement(const kelto::CMacroValue& array, const char16_t* key);

}  // namespace klib
