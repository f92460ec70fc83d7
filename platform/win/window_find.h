#pragma once
// Finding a top-level window by the class it was made with.

#include <string_view>

#include "platform/win/messages.h"

namespace plat::win {

// The oldest top-level window made with that class name (exact comparison) and not being
// destroyed; 0 when none.
WindowHandle FindWindow(std::u16string_view className);

}  // namespace plat::win
