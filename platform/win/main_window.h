#pragma once
// The application's main window: set by the program that shows one, 0 while there is none (a
// program that runs scripts without a frame shows none). Parts of the library that warn the
// user only with a main window on screen ask for it.

#include "platform/win/windows.h"

namespace plat::win {

void SetMainWindow(WindowHandle window);
// The main window while it exists; 0 when none was set or it is gone.
WindowHandle GetMainWindow();

}  // namespace plat::win
