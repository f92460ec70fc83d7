// What a click on the bottom ruler does: its cells are the tile's elements, laid out from the
// left after the two menu buttons; a press activates the ruler's tile, a menu cell asks the host
// for its shortcut menu and a message slot tells the host which slot was clicked.

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/ruler_zoom_name.h"
#include "control/window/sheets/tile_bottom_ruler.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

using plat::gfx::Point;
using plat::gfx::Rect;

// markFlags bit: the bottom ruler shows its menu buttons.
constexpr uint32_t kMarkRulerButtons = 0x400000;
constexpr int32_t kButtonWidth = 16;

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
constexpr std::array<std::pair<int32_t, int32_t>, 2> kButtonMenus{{{102, 24}, {103, 25}}};

// The function mode of the zoom frame, and the command that ends it.
constexpr int32_t kZoomFrameMode = 12;
constexpr uint32_t kEndObjectModeCommand = 33021;

// The host's codes of the single elements and of the child windows by control id.
constexpr std::array<std::pair<int32_t, int32_t>, 7> kElementCodes{{
    {kZoomNameElement, 32}, {28, 35}, {29, 36}, {30, 37}, {32, 34}, {33, 38}, {34, 33},
}};
constexpr std::array<std::pair<int32_t, int32_t>, 4> kChildCodes{{{100, 14}, {101, 21}, {102, 24}, {103, 25}}};
constexpr int32_t kLeftCellsCode = 31;

bool Contains(const Rect& rect, Point point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

int32_t CTileBottomRuler::ElementAreaLeft() const {
    const CViewSettings* settings = GetViewSettings();
    const bool buttons = settings != nullptr && (settings->Current().markFlags & kMarkRulerButtons) != 0;
    const bool second = buttons && settings->GetScreenType() == kScreenImage;
    const int32_t width = (buttons ? kButtonWidth : 0) + (second ? kButtonWidth : 0);
    return width - 1;
}

Rect CTileBottomRuler::ElementRect(int32_t id) const {
    const CTileChild* tile = GetTile();
    const auto client = plat::win::GetClientRect(GetHandle());
    if (tile == nullptr || !client) return {};
    int64_t left = int64_t{client->left} + ElementAreaLeft();
    for (int32_t i = 0; i < tile->GetElementCount(); ++i) {
        const CRulerElement* element = tile->GetElementAt(i);
        const int64_t right = left + std::max(element->GetWidth(), 0);
        if (element->GetId() == id) {
            return {static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)), client->top,
                    static_cast<int32_t>(std::clamp<int64_t>(right, INT32_MIN, INT32_MAX)), client->bottom};
        }
        left = right;
    }
    return {};
}

std::optional<int32_t> CTileBottomRuler::HitTestMessageSlot(Point point) const {
    const CTileChild* tile = GetTile();
    const auto client = plat::win::GetClientRect(GetHandle());
    if (tile == nullptr || !client || !Contains(*client, point)) return std::nullopt;
    int64_t right = int64_t{client->left} + ElementAreaLeft();
    if (point.x < right) return std::nullopt;
    for (int32_t i = 0; i < tile->GetElementCount(); ++i) {
        const CRulerElement* element = tile->GetElementAt(i);
        right += std::max(element->GetWidth(), 0);
        if (right > point.x) return element->GetId();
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
        // A zoom frame being drawn ends before the zoom menu opens.
        CEditPublic* root = FindEditRoot(*control);
        if (control->GetFunctionMode() == kZoomFrameMode && root != nullptr) {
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

intptr_t CTileBottomRuler::WindowProc(const plat::win::Message& message) {
    if (message.message == plat::win::WM_LBUTTONDOWN) {
        OnLButtonDown(plat::win::UnpackPointParam(message.lParam));
        return 0;
    }
    return CScrollBarRuler::WindowProc(message);
}

}  // namespace vlk
