#pragma once
// Menubars and the menu file: the menubars stored as images in the menu definition file (the
// project "MENU") or, as reference, in the system project; loading them into the host's MenuBars,
// filling demand-load submenus, writing a menubar back, and making a new menu file from the
// reference. The main menu is stored as "メインメニュー" and lives in the host as "ﾒｲﾝﾒﾆｭｰ": every
// operation converts between the two at the boundary.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The menubar list kept from a definition file's caption ("MenuBars": entries keyed by menubar
// index, each with "Name" and "Kind"). Null `project`: the system project. A caption without
// the entry keeps the list as it was.
void KeepMenubarList(kelto::CDispatchPart* project);
// Forgets the kept list (start-up and tests).
void ForgetMenubarList();
// The kept entry's "Name"; empty when the index has none.
std::u16string GetKeptMenubarName(int32_t index);
// The index of the kept entry of that name ("ﾒｲﾝﾒﾆｭｰ" is looked up as "メインメニュー"); -13 when none.
int32_t FindKeptMenubar(std::u16string_view name);

// Loads the kept menubar `index` into the host's MenuBars, handing it back in `bar`. An existing
// menubar is deleted and made anew with `replace`; otherwise it only gets its submenus (with
// `withSubmenus`) and the result is 0. A new menubar reads the stored image from `source` (0 the
// system project, 1 the menu file, opened into `project` when that holds none and closed again
// when opened here): 0, or the image's failure code. An index of -13 gives -13.
int32_t LoadMenubar(int32_t index, kelto::CMacroValue& bar, kelto::CMacroValue& project, int32_t source,
                    bool replace, bool withSubmenus);
// A new element of that name in a definition file's elements, placed as a stored menubar.
plat::ComPtr<kelto::CDispatchPart> AddStoredMenubarElement(kelto::CDispatchPart& elements, std::u16string_view name);
// Fills every top-level demand-load submenu of the bar that has no items yet from the bar's
// stored image: 0 or the image's failure code.
int32_t LoadSubmenus(kelto::CDispatchPart& bar, kelto::CMacroValue& project, int32_t source);
// Fills every top-level demand-load submenu of the bar that has no items yet from the image.
void FillDemandSubmenus(kelto::CDispatchPart& bar, kelto::CMacroValue& image);
// Writes the host menubar `name` into the open definition file as a new element in place of any
// of that name: 0; -13 when the host has no such menubar; a project error's code when the
// area cannot be written.
int32_t WriteMenubarToFile(kelto::CDispatchPart& project, std::u16string_view name);
// A new menu file of that name with every menubar of the system project and the main menu's
// grayout cache: 0, or 1 when it could not be saved.
int32_t CreateMenuFile(std::u16string_view fileName);
// Fills the submenus of `target` from the menu file's element named after `source`: true, or
// false when the file or the element cannot be read.
bool LoadSubmenuFromMenuFile(kelto::CDispatchPart& source, kelto::CDispatchPart& target);

// Named procedures: MAKEMENUFILE(file name) -> long; MENUBARLOADSUBMENU(bar, source) -> bool,
// true for any source but 0 and 1 (nothing loaded); ONMENUBARSLOADSUBMENU(source, target) -> bool.
void MakeMenuFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void MenubarLoadSubmenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OnMenubarsLoadSubmenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
