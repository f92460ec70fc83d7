#pragma once
// Where the mouse cursor is on the screen, as the host's first toolbar tells it: the place at
// which the toolbox's popup menus open.

#include <cstdint>

namespace klib {

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// `xvlGetCursorPos`(x, y) of `ToolBars`(1). A missing toolbar or member raises.
ScreenPoint ToolbarCursorPosition();

}  // namespace klib
