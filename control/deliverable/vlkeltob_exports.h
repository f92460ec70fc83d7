#pragma once
// The entry points of the document control's deliverable: its load and unload (what the
// library loader runs), its self-registration and its class objects. None lets an exception
// out.

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace vlk {

// The deliverable's load: runs the module's start-up once; false when it failed (the
// deliverable is then not loaded, and the other entries refuse every call).
[[nodiscard]] bool DllProcessAttach();
// The deliverable's unload: runs the module's end once after a successful load.
void DllProcessDetach();

// Registers the type library (SELFREG_E_TYPELIB when that fails), then every class of the
// module (SELFREG_E_CLASS); S_OK. E_UNEXPECTED when the deliverable is not loaded.
[[nodiscard]] plat::HRESULT DllRegisterServer();
// Removes the type library {300FACF0-...} 1.0 (SELFREG_E_TYPELIB when it is not registered:
// the classes then stay registered), then every class of the module (SELFREG_E_CLASS); S_OK.
// E_UNEXPECTED when the deliverable is not loaded.
[[nodiscard]] plat::HRESULT DllUnregisterServer();
// The class object of clsid queried for iid; CLASS_E_CLASSNOTAVAILABLE for a class the module
// does not serve or when the deliverable is not loaded.
[[nodiscard]] plat::HRESULT DllGetClassObject(const plat::CLSID& clsid, const plat::IID& iid, void** out);
// S_OK when no control lives and no server lock is held, else S_FALSE.
[[nodiscard]] plat::HRESULT DllCanUnloadNow();

}  // namespace vlk
