#pragma once
// The host's menubars by name: whether one is there, and the one of that name (a missing one
// raises the host's error).

#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

bool MenubarExists(kelto::CDispatchPart& menuBars, std::u16string_view name);
plat::ComPtr<kelto::CDispatchPart> MenubarNamed(kelto::CDispatchPart& menuBars, std::u16string_view name);

}  // namespace klib
