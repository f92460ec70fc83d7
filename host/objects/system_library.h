#pragma once
// The system library as the host uses it: its deliverable loaded and registered, and its library
// object made by ProgID ("VL.KeltoBLibrary.1") through the class registry.

#include "common/dispatch/dispatch_part.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace khost {

// The new library object's dispatch part; null with the failure in `error` when the deliverable
// did not load or register, or the object could not be made.
plat::ComPtr<kelto::CDispatchPart> CreateSystemLibrary(plat::HRESULT& error);

}  // namespace khost
