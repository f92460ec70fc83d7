#pragma once
// The toolbox's own shortcut menu, shown at the mouse cursor when the user right-clicks the
// space between its buttons; what the toolbox's shortcut menus share.

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/menus/toolbar_cursor.h"
#include "platform/com/unknown.h"

namespace klib {

// The host's menubar of that name, loaded from the menu file first when the host has none.
plat::ComPtr<kelto::CDispatchPart> ToolboxShortcutMenubar(std::u16string_view name);
// `TrackPopup`(1, 2, x, y) on the menubar's `Menus`: a popup at the point that tracks the
// right button.
void TrackToolboxShortcutMenu(kelto::CDispatchPart& menubar, ScreenPoint at);

// TBX_TBOXMENUCONTROL(kind, flag, long, long): kind 2 outside customise mode shows the menu,
// loaded from the menu file first when the host has none of that name; the other values are not
// used.
void TbxToolboxMenuControlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
