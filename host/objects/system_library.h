#pragma once
// The system library as the host uses it: its deliverable loaded and registered, and its library
// object ("VL.KeltoBLibrary.1") and its other classes' objects made by ProgID through the class
// registry.

#include "common/dispatch/dispatch_part.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace khost {

// The new library object's dispatch part; null with the failure in `error` when the deliverable
// did not load or register, or the object could not be made.
plat::ComPtr<kelto::CDispatchPart> CreateSystemLibrary(plat::HRESULT& error);
// A new object of one of the library's classes by its ProgID (letter case aside), the same way;
// null with the failure in `error` (E_NOTIMPL from a class whose objects are not built yet,
// REGDB_E_CLASSNOTREG for a ProgID that is not the library's).
plat::ComPtr<kelto::CDispatchPart> CreateLibraryObject(const char16_t* progId, plat::HRESULT& error);

}  // namespace khost
