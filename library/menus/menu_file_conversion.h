#pragma once
// Converting a menu definition file written before version 8.2 to the 8.2 layout: its caption's
// "MenuBars" list rebuilt from the reference entries of the menubars it stores, and every stored
// menubar rewritten with its items converted (command items of kind 0 become kind 1, macro items
// run the standard macro, a submenu tagged "_A" becomes the object menu, tags are cleared).

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"

namespace klib {

// Reopens the file writable, converts it and saves it: 0 or a negative code (the reopening's, -13
// for an element that cannot be read, a project error's code for a failing save). `reference` is
// the system project's caption; the new "MenuBars" list is stored into both the file's caption
// and `fileCaption`.
int32_t ConvertOldMenuFile(kelto::CMacroValue& project, const kelto::CMacroValue& reference,
                           kelto::CMacroValue& fileCaption);

// Rewrites every stored menubar of the elements through a temporary host menubar.
void ConvertStoredMenubars(kelto::CDispatchPart& elements);
// Reads the element's image into the bar, fills its demand-load submenus, converts its items and
// writes the bar back into the image.
void ConvertStoredMenubar(kelto::CDispatchPart& element, kelto::CDispatchPart& bar);
// Converts the items of the menus and of every submenu below them. Submenus nested deeper than
// the host could have stored raise the runtime's subscript error (a damaged file).
void ConvertMenuItems(kelto::CDispatchPart& menus);

}  // namespace klib
