#pragma once
// The editions' own rules of the menu grayout: the command "AHU" in the component states that
// forbid it, the items of the "Word" menu by edition, function mode and input method, the
// companion program's item "BJI" and the school editions' dictionary-change submenu. Each
// change is a put of the item's ENABLED.

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"

namespace klib {

// The active window's component status is one of the edition's states in which "AHU" is off.
bool IsComponentStatusRestricted();
// Only for "AHU", and only when the item's ENABLED differs.
void SetAhuItemEnabled(kelto::CDispatchPart& item, std::u16string_view command, bool enabled);
// The item's parent menu is named "Word".
bool IsWordMenuItem(kelto::CDispatchPart& item);
// The "Word" menu's item by edition and the window's function mode (GETFUNCTIONMODE); commands
// the edition's rule does not name are left alone.
void UpdateEditionMenuItem(kelto::CDispatchPart& item, std::u16string_view command, int32_t functionMode);
// "BJI": on while the companion program is installed and not running.
void UpdateRodmausMenuItem(kelto::CDispatchPart& item, std::u16string_view command);
// The school editions' dictionary-change submenu takes the window's school-dictionary state:
// true when the menu was that one (the grayout leaves it alone then).
bool UpdateDictionaryMenu(kelto::CDispatchPart& menu);

}  // namespace klib
