#pragma once
// The macros of a system-project element read into a host object: the status-bar gadgets that
// carry macros of their own take them this way.

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

// The stored object (`Get`) of the system project's element of that name, found by walking the
// elements; null when there is no system project, no such element or no object.
plat::ComPtr<kelto::CDispatchPart> StoredElementObject(const char16_t* elementName);

// `ReadFrom` of the object's `Macros` with the stored object (`Get`) of the system project's
// element of that name. Nothing happens when the host has no system project, no such element or
// the object no `Macros`.
void LoadElementMacros(kelto::CDispatchPart& object, const char16_t* elementName);

}  // namespace klib
