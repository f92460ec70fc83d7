#pragma once
// The object that an element of the host's system project holds (the `Get` of the element of
// that name in the `Elements` of "Projects"' `SystemCurrent`): the macro modules the file
// commands' menu items read their macros from.

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

// Null when there is no such project, element or object.
plat::ComPtr<kelto::CDispatchPart> SystemProjectElementObject(const char16_t* name);

}  // namespace klib
