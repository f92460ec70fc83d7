#pragma once
// The runtime's global objects: the host registers its objects by name (KeltoStatus, Windows,
// StatusBar ...) and its application object; late-bound code finds them by name. Names compare
// ignoring the case of ASCII letters. The registry holds one reference to each object until it
// is unregistered or cleared.

#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace kelto {

// Registers (or replaces) the object of that name; a null object removes the name.
void RegisterGlobalObject(std::u16string_view name, plat::ComPtr<CDispatchPart> object);
// The object with a new reference for the caller; null when no object has that name.
plat::ComPtr<CDispatchPart> LookupGlobalObject(std::u16string_view name);

// The host's application object (null until set).
void SetApplicationObject(plat::ComPtr<CDispatchPart> application);
CDispatchPart* PeekApplicationObject();

// Releases every global object and the application object (the host's shutdown).
void ClearGlobalObjects();

}  // namespace kelto
