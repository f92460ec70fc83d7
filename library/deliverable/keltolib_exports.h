#pragma once
// The entry points of the system library's deliverable: its load and unload (what the library
// loader runs), its self-registration and its class objects. None lets an exception out.

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace klib {

// The deliverable's load: runs the module's start-up once; false when it failed (the other
// entries then refuse every call).
[[nodiscard]] bool DllProcessAttach();
// The deliverable's unload: runs the module's end once after a successful load.
void DllProcessDetach();

// Registers the six classes with their ProgIDs; S_OK, or SELFREG_E_CLASS when a registration
// failed (every class is tried). E_UNEXPECTED when the deliverable is not loaded.
[[nodiscard]] plat::HRESULT DllRegisterServer();
// The class object of clsid queried for iid; CLASS_E_CLASSNOTAVAILABLE for a class the module
// does not serve or when the deliverable is not loaded.
[[nodiscard]] plat::HRESULT DllGetClassObject(const plat::CLSID& clsid, const plat::IID& iid, void** out);
// S_OK when no object that locks the application lives and no server lock is held, else
// S_FALSE (a live CKeltoLib keeps it S_FALSE).
[[nodiscard]] plat::HRESULT DllCanUnloadNow();

}  // namespace klib
