#pragma once
// The host's objects by name (KeltoStatus, Windows, StatusBar, Registry ...) and its application
// object. Every object found by name comes with a reference for the caller.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_string.h"
#include "platform/com/unknown.h"

namespace klib {

// The host's application object with a new reference; PeekApplication without one (valid while
// the host keeps the object).
plat::ComPtr<kelto::CDispatchPart> GetApplication();
kelto::CDispatchPart* PeekApplication();

// The global object of that name (any letter case), or null.
plat::ComPtr<kelto::CDispatchPart> GetGlobalObject(const char16_t* name);
plat::ComPtr<kelto::CDispatchPart> GetGlobalObjectByString(const kelto::CMacroString& name);
// The same for an 8-bit (code page 932) name; a name that does not convert or has more than 63
// units is not found.
plat::ComPtr<kelto::CDispatchPart> FindGlobalObjectA(const char* name);

}  // namespace klib
