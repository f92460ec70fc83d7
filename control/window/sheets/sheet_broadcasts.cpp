/*
 * Carries redraw requests and the showing or hiding of object knobs to the sheets in a control's
 * tiles. Knob calls take the tiles from the pane manager and visit the sheets among their
 * children; redraw requests walk the control's tile windows, pass over the active tile and queue a
 * delayed redraw on the child with the given id. Both turn window handles back into objects by a
 * checked cast and do nothing without a pane manager.
 */
#include "control/window/sheets/sheet_broadcasts.h"

#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/child_wnd_iterator.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/gfx/device.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

namespace gfx = plat::gfx;
namespace win = plat::win;

namespace {

constexpr uint32_t kSourceCopy = 0x00CC0020;

template <class T>
T* ObjectAs(win::WindowHandle window) {
    // Null when the handle has no object or one of another type, which lets the iterators use it
    // as a filter.
    return dynamic_cast<T*>(win::WindowObject::FromHandle(window));
}

// Every sheet among the children of every tile of the control's pane manager.
template <class Visit>
void ForEachSheet(CVireonControl* control, Visit visit) {
    CPaneManager* manager = GetPaneManager(control);
    if (manager == nullptr) return;
    std::vector<CTileChild*> tiles;
    // The tiles are gathered into a list before the first visit, so the visits do not run inside
    // the manager's own walk.
    manager->CollectTiles(tiles, 0);
    for (CTileChild* tile : tiles) {
        CChildWndIterator sheets(tile->GetHandle(), [](win::WindowHandle w) { return ObjectAs<CTileSheet>(w) != nullptr; });
        while (const win::WindowHandle window = sheets.Next()) {
            if (CTileSheet* sheet = ObjectAs<CTileSheet>(window)) visit(*sheet);
        }
    }
}

}  // namespace

void ForEachTileWindow(CVireonControl* control, int32_t childId, const DrawHint* hint, const gfx::Rect* rect) {
    CPaneManager* manager = GetPaneManager(control);
    if (manager == nullptr || hint == nullptr) return;
    const CTileChild* active = manager->GetActiveTile();
    CChildWndIterator tiles(control->GetWindow(), [](win::WindowHandle w) { return ObjectAs<CTileChild>(w) != nullptr; });
    while (const win::WindowHandle window = tiles.Next()) {
        const CTileChild* tile = ObjectAs<CTileChild>(window);
        // With no active tile the comparison excludes nothing and every tile is asked.
        if (tile == nullptr || tile == active) continue;
        if (CTileSheet* sheet = ObjectAs<CTileSheet>(win::GetDlgItem(window, childId)))
            (void)sheet->QueueDelayedRedraw(rect, hint);
    }
}

void ShowObjectKnobsAll(CVireonControl* control) {
    ForEachSheet(control, [](CTileSheet& sheet) { sheet.ShowObjectKnobs(); });
}

void HideObjectKnobsAll(CVireonControl* control) {
    ForEachSheet(control, [](CTileSheet& sheet) { sheet.HideObjectKnobs(); });
}

bool CopyRectFromDC(gfx::Device& target, gfx::Device* source, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (source == nullptr) return false;
    // The same position serves both devices, so source and target must share one coordinate
    // origin.
    return target.BitBlt({x, y}, {width, height}, *source, {x, y}, kSourceCopy);
}

int32_t CTileSheet::QueueDelayedRedraw(const gfx::Rect* rect, const DrawHint* hint) {
    if (GetDelayObject() == nullptr) return 0;
    gfx::Rect area;
    if (rect != nullptr) {
        // A given rectangle is converted from paper to client units first; a null one stands for
        // the whole client area.
        PaperRectToClient(hint, *rect, area);
    } else if (!ClientAreaLogical(area)) {
        return 0;
    }
    // An empty area queues nothing and returns 0, as does a sheet without a delay object.
    if (area.IsEmpty()) return 0;
    return AddDelayRequestNow(3, &area, 1);
}

}  // namespace vlk
