// What a click on the bottom ruler does: its cells are the tile's elements, laid out from the
// left after the two menu buttons; a press activates the ruler's tile, a menu cell asks the host
// for its shortcut menu and a message slot tells the host which slot was clicked.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/ruler_layout.h"
#include "control/window/sheets/ruler_zoom_name.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_bottom_ruler.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

using plat::gfx::Point;
using plat::gfx::Rect;

// The element ids of the left cells, the zoom name and the message slots.
constexpr int32_t kFirstLeftCell = 20;
constexpr int32_t kLastLeftCell = 25;
constexpr int32_t kZoomNameElement = 26;
constexpr int32_t kMenuSlotElement = 29;
constexpr int32_t kFirstMessageSlot = 28;
constexpr int32_t kLastMessageSlot = 34;

// The shortcut menus the cells ask for.
constexpr int32_t kLeftCellsMenu = 22;
constexpr int32_t kZoomNameMenu = 23;
constexpr int32_t kMenuSlotMenu = 37;

// The menu buttons by control id and the shortcut menus they ask for.
constexpr std::array<std::pair<int32_t, int32_t>, 2> kButtonMenus{{
    {ruler_child::kFirstButton, CTileBottomRuler::kFirstButtonMenu},
    {ruler_child::kSecondButton, CTileBottomRuler::kSecondButtonMenu},
}};

// The command that ends the controller's pending object mode.
constexpr uint32_t kEndObjectModeCommand = 33021;

// The host's codes of the single elements and of the child windows by control id.
constexpr std::array<std::pair<int32_t, int32_t>, 7> kElementCodes{{
    {kZoomNameElement, 32}, {28, 35}, {29, 36}, {30, 37}, {32, 34}, {33, 38}, {34, 33},
}};
constexpr std::array<std::pair<int32_t, int32_t>, 4> kChildCodes{{
    {ruler_child::kScrollBar, 14},
    {ruler_child::kSplitBox, 21},
    {ruler_child::kFirstButton, 24},
    {ruler_child::kSecondButton, 25},
}};
constexpr int32_t kLeftCellsCode = 31;

bool Contains(const Rect& rect, Point point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

std::optional<int32_t> CTileBottomRuler::HitTestMessageSlot(Point point) const {
    const CTileChild* tile = GetTile();
    const auto client = plat::win::GetClientRect(GetHandle());
    if (tile == nullptr || !client || !Contains(*client, point)) return std::nullopt;
    int64_t right = ElementAreaLeft();
    if (point.x < right) return std::nullopt;
    const std::vector<int32_t> widths = ElementWidths();
    for (size_t i = 0; i < widths.size(); ++i) {
        right += widths[i];
        if (right > point.x) return tile->GetElementAt(static_cast<int32_t>(i))->GetId();
    }
    return std::nullopt;
}

int32_t CTileBottomRuler::HitTestElement(Point point) const {
    const Rect first = ElementRect(kFirstLeftCell);
    const Rect last = ElementRect(kLastLeftCell);
    if (!first.IsEmpty() && !last.IsEmpty() && Contains(Rect{first.left, first.top, last.right, last.bottom}, point)) {
        return kLeftCellsCode;
    }
    for (const auto& [id, code] : kElementCodes) {
        if (Contains(ElementRect(id), point)) return code;
    }
    const plat::win::WindowHandle child = plat::win::ChildWindowFromPoint(GetHandle(), point);
    if (child == 0 || child == GetHandle()) return 0;
    const int32_t id = plat::win::GetDlgCtrlID(child);
    for (const auto& [childId, code] : kChildCodes) {
        if (childId == id) return code;
    }
    return 0;
}

int32_t CTileBottomRuler::GetZoomNameId() const {
    const CViewSettings* settings = GetViewSettings();
    return settings != nullptr ? ZoomNameStringId(settings->GetZoomSpecial(kTargetCurrent)) : 0;
}

void CTileBottomRuler::ActivateTileFromRuler() {
    CVireonControl* control = GetControl();
    CPaneManager* manager = control != nullptr ? GetPaneManager(control) : nullptr;
    CTileChild* tile = GetTile();
    if (manager == nullptr || tile == nullptr) return;
    if (manager->GetActiveTile() != tile) {
        control->FireEventValues(event_id::kBeforeDeactivatePane, {});
        static_cast<void>(manager->ActivateTile(tile->GetHandle()));
        control->FireEventValues(event_id::kActivatePane, {});
    }
    // A caret that cannot be placed stays where it was shown.
    if (CEditPublic* root = FindEditRoot(*control)) static_cast<void>(root->GetCaret().RefreshCaret());
}

void CTileBottomRuler::OnLButtonDown(Point point) {
    ActivateTileFromRuler();
    CVireonControl* control = GetControl();
    if (control == nullptr) return;
    const auto askMenu = [&](int32_t kind, const Rect& cell) {
        if (const auto screen = plat::win::ClientToScreen(GetHandle(), {cell.left, cell.top})) {
            control->FireEventValues(event_id::kShortcutMenuRequired, {kind, screen->x, screen->y});
        }
    };
    const Rect first = ElementRect(kFirstLeftCell);
    const Rect last = ElementRect(kLastLeftCell);
    const Rect zoomName = ElementRect(kZoomNameElement);
    const Rect menuSlot = ElementRect(kMenuSlotElement);
    if (!first.IsEmpty() && !last.IsEmpty() && Contains(Rect{first.left, first.top, last.right, last.bottom}, point)) {
        askMenu(kLeftCellsMenu, first);
    } else if (Contains(zoomName, point)) {
        // In range update mode the controller's pending object mode ends before the zoom menu opens.
        CEditPublic* root = FindEditRoot(*control);
        if (control->GetFunctionMode() == kModeRangeUpdate && root != nullptr) {
            static_cast<void>(root->ControllerSite().RunModeObjectCommand(kEndObjectModeCommand));
        }
        askMenu(kZoomNameMenu, zoomName);
    } else if (Contains(menuSlot, point)) {
        askMenu(kMenuSlotMenu, menuSlot);
    }
    const std::optional<int32_t> slot = HitTestMessageSlot(point);
    if (slot && *slot >= kFirstMessageSlot && *slot <= kLastMessageSlot) {
        control->FireEventValues(event_id::kMessageSlotClicked, {*slot - (kFirstMessageSlot - 1)});
    }
}

void CTileBottomRuler::OnButtonPressed(plat::win::WindowHandle button) {
    if (button == 0 || plat::win::GetParent(button) != GetHandle()) return;
    const int32_t id = plat::win::GetDlgCtrlID(button);
    const auto* menu = std::find_if(kButtonMenus.begin(), kButtonMenus.end(), [id](const auto& entry) { return entry.first == id; });
    if (menu == kButtonMenus.end()) return;
    ActivateTileFromRuler();
    CVireonControl* control = GetControl();
    const auto screen = plat::win::ClientToScreen(button, {0, 0});
    if (control != nullptr && screen) {
        control->FireEventValues(event_id::kShortcutMenuRequired, {menu->second, screen->x, screen->y});
    }
}

}  // namespace vlk
