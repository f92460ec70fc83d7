/*
 * Finds the tile observer by casting the outer object of the control's panes part; no observer
 * gives null.
 */
#include "control/window/tiles/tile_list_observer.h"

#include "common/dispatch/dispatch_part.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

ITileListObserver* FindTileListObserver(const CVireonControl& control) {
    const kelto::CDispatchPart* panes = control.GetPanesObject();
    return panes != nullptr ? dynamic_cast<ITileListObserver*>(kelto::GetOuterObject(*panes)) : nullptr;
}

}  // namespace vlk
