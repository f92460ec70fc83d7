#pragma once
// The height of a popup menu, so that a menu shown at a point ends there instead of starting
// there: the rows of its tallest column times the height of one item.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"

namespace klib {

// The largest number of items in one column of the menu's items; an item whose `Break` is true
// starts a new column (a host without `Break` has one column).
int32_t PopupRows(kelto::CDispatchPart& items);
// The height of one item from the system's menu font (the menu-bar height metric when the font
// has none), with its margin.
int32_t PopupItemHeight();
// Moves y up by the height of the menubar's popup.
void AdjustPopupTop(kelto::CDispatchPart& bar, int32_t& y);

}  // namespace klib
