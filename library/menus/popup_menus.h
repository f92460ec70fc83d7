#pragma once
// The popup menus the library shows itself: the keyboard shortcut menus of Ctrl+G and Ctrl+J
// near the window's upper left, and the menu of the resident icon's left click with the
// numbered file-history items.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Appends to a popup menubar (kind 2) the items of the file history "Path1" to "Path9", up to
// the first entry without a path; nothing when "Path1" has none.
void AddFileHistoryItems(kelto::CDispatchPart& bar);

// The shortcut menu of Ctrl+G (which = 1; not in the school editions) or Ctrl+J (any other),
// loaded from the menu file when it is not there yet.
void TrackPopupCtrl(int32_t which);

// The resident icon's menu at the screen position: new, open, and the file history, with the
// menu grayout off while it is shown.
void ShowStationaryMenu(int32_t x, int32_t y);

// TRACKPOPUPCTRL(which).
void TrackPopupCtrlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
