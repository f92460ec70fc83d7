#pragma once
// The menus at start-up: the main menubar and the menubar without documents loaded from the menu
// definition file named in the settings (made from the system project when it is missing,
// checked and brought up to date), the grayout cache taken from the file or built and stored
// into it, and the menubars put together from the main menu. When the configured file fails, the
// edition's standard menu file in the user's home folder is tried once and becomes the setting.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"

namespace klib {

// A menu file that cannot be opened or a host error while loading it.
inline constexpr int32_t kMenuFileUnusable = 0x1030034;

// The grayout cache of a menu file's caption given to KeltoStatus: false when the caption has
// none.
bool TakeStoredCache(const kelto::CMacroValue& caption);
// Whether a caught project error says the file is in use by another program.
bool IsFileInUse(const kelto::CMacroException& error);

// Loads the main menu from the file: 0, or the message code of the failure.
int32_t LoadMainMenu(const std::u16string& fileName);
// MENUINITIALIZE() -> long: 0, or the message code of the failure.
int32_t MenuInitialize();
void MenuInitializeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
