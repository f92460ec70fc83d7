#pragma once
// `kelto --screen WxH [--png FILE]`: a control with its engine and an empty document shown in a
// headless window of that size; the window's pixels written as a PNG when asked.

#include <string>

#include "platform/gfx/geometry.h"

namespace khost::screen {

struct ScreenOptions {
    plat::gfx::Size size;
    std::string pngPath;  // empty: no picture
};

// Makes the control, its window and first tile, pumps the queue until idle, writes the PNG and
// takes everything down again. Exit status 0 when every step worked, 1 when one failed (with a
// line on stderr). The registry is one in memory: the defaults come from the built-in values.
int RunScreen(const ScreenOptions& options);

}  // namespace khost::screen
