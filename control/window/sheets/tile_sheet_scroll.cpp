// Scrolling a sheet: the window content follows the canvas origin, the uncovered strip is
// painted at once, and the partner panes and the other tiles' sheets follow.

#include <cstdlib>
#include <optional>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/feedback/tracker_list.h"
#include "control/window/ime/sheet_caret.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;
using plat::gfx::Rect;

namespace {

// Feedback marks a scroll hides and shows again: kinds 1 and 9, shown back in reverse order.
constexpr int32_t kScrollMarkKinds[] = {1, 9};

// The part of the client area a one-axis move of the content by (dx, dy) uncovered; the whole
// client area for a diagonal move.
Rect UncoveredStrip(const Rect& client, int32_t dx, int32_t dy) {
    if (dx != 0 && dy != 0) return client;
    if (dx > 0) return {client.left, client.top, client.left + dx, client.bottom};
    if (dx < 0) return {client.right + dx, client.top, client.right, client.bottom};
    if (dy > 0) return {client.left, client.top, client.right, client.top + dy};
    if (dy < 0) return {client.left, client.bottom + dy, client.right, client.bottom};
    return {};
}

// Off-screen painting for a one-axis move shorter than 50 pixels or longer than the client
// extent on that axis; a diagonal move, or a one-axis move of 50 pixels or more that fits,
// paints directly.
bool PaintsOffscreen(const Rect& client, int32_t dx, int32_t dy) {
    if (dx != 0 && dy != 0) return false;
    const int64_t distance = std::llabs(int64_t{dx != 0 ? dx : dy});
    const int64_t extent = dx != 0 ? client.Width() : client.Height();
    return distance < kDirectPaintDistance || distance > extent;
}

}  // namespace

void CTileSheet::ScrollTo(int32_t x, int32_t y, int32_t flag) { ScrollToSynced(x, y, flag, 1); }

void CTileSheet::ScrollToSpan(const Rect& logical, int32_t percent, bool vertical) {
    const std::optional<Rect> client = plat::win::GetClientRect(GetHandle());
    Rect device;
    if (!client || LogicalToDeviceRect(logical, device) == 0) return;
    const Point origin = GetOrigin();
    // The span's place on the surface, whatever the view shows now.
    const int64_t edge = vertical ? int64_t{device.top} + origin.y : int64_t{device.left} + origin.x;
    const int64_t extent = vertical ? device.Height() : device.Width();
    const int64_t view = vertical ? client->Height() : client->Width();
    const int64_t target = view >= extent ? edge : edge + (extent - view) * percent / 100;
    if (vertical) {
        ScrollToSynced(origin.x, SheetClamp32(target), 0, 1);
    } else {
        ScrollToSynced(SheetClamp32(target), origin.y, 0, 1);
    }
}

void CTileSheet::ScrollToSynced(int32_t x, int32_t y, int32_t c, int32_t d) {
    const Point target = ClampScroll(x, y);
    if (target != GetOrigin()) ScrollToAndUpdate(target.x, target.y, c, d);
    if (scrollFollow == 1) SyncOtherTiles(target.x, target.y);
}

void CTileSheet::ScrollToAndUpdate(int32_t x, int32_t y, int32_t /*c*/, int32_t d) {
    ScrollBy(x, y, d);
    SyncPartnerPanes(x, y);
}

void CTileSheet::ScrollBy(int32_t dx, int32_t dy, int32_t flag) {
    if (canvas_ == nullptr) return;
    CATrackerList* marks = flag != 0 ? GetTrackerList(GetControl()) : nullptr;
    std::vector<CATracker*> hidden;
    if (marks != nullptr) {
        for (const int32_t kind : kScrollMarkKinds) {
            CATracker* mark = marks->FindKind(kind);
            if (mark != nullptr && mark->IsShown()) {
                mark->Hide(this);
                hidden.push_back(mark);
            }
        }
    }
    const Point old = GetOrigin();
    (void)canvas_->SetOrigin(dx, dy, true);
    const plat::win::WindowHandle window = GetHandle();
    const auto client = plat::win::GetClientRect(window);
    if (flag == 1 && client) {
        const int32_t distX = SheetClamp32(int64_t{old.x} - dx);
        const int32_t distY = SheetClamp32(int64_t{old.y} - dy);
        CActiveTileInfo* info = GetActiveTileInfo();
        CSheetCaret* caret = info != nullptr && IsActiveSheet(info) ? &info->GetCaret() : nullptr;
        const bool caretHidden = caret != nullptr && caret->shown != 0;
        if (caretHidden) HideSheetCaret();

        bool partial = true;
        if (std::llabs(int64_t{distX}) > client->Width() || std::llabs(int64_t{distY}) > client->Height()) {
            (void)plat::win::InvalidateRect(window, nullptr);
            partial = false;
        } else {
            (void)plat::win::ScrollWindow(window, distX, distY);
        }
        // A window that does not draw now (its redraw, or an ancestor's, is off) keeps the area
        // to be painted when it draws again.
        const auto update = plat::win::IsRedrawOn(window) ? plat::win::GetUpdateRect(window) : std::nullopt;
        if (update) {
            const bool offscreen = PaintsOffscreen(*client, distX, distY);
            const Rect strip = (partial ? UncoveredStrip(*client, distX, distY) : *client).Intersect(*update);
            if (!strip.IsEmpty()) {
                (void)Paint(nullptr, &strip, 1, offscreen ? 1 : 0);
                (void)plat::win::ValidateRect(window, &strip);
            }
            if (const auto rest = plat::win::GetUpdateRect(window)) {
                (void)Paint(nullptr, &*rest, 1, offscreen ? 1 : 0);
                (void)plat::win::ValidateRect(window, &*rest);
            }
        }
        if (caretHidden) {
            caret->devX = SheetClamp32(int64_t{caret->devX} + distX);
            caret->devY = SheetClamp32(int64_t{caret->devY} + distY);
            MoveSheetCaret(Point{caret->devX, caret->devY});
            ShowSheetCaret();
        }
    }
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) (*it)->Show(this);
    // The figure mode's drawing control keeps its origin where the sheet now shows its page.
    CDocumentModel* model = GetControl() != nullptr ? GetDocumentModel(*GetControl()) : nullptr;
    if (CFrameController* frames = model != nullptr ? model->GetFrameController() : nullptr) {
        static_cast<void>(frames->GetFigureEditor().SyncViewToPane());
        // Objects active whenever they are visible follow what the pane now shows.
        frames->ActivateVisibleItems();
    }
}

void CTileSheet::SyncPartnerPanes(int32_t x, int32_t y) {
    const plat::win::WindowHandle parent = plat::win::GetParent(GetHandle());
    if (parent == 0) return;
    const int32_t id = GetId();
    for (const plat::win::WindowHandle child : plat::win::GetChildren(parent)) {
        if (child == GetHandle()) continue;
        auto* pane = dynamic_cast<CTilePane*>(plat::win::WindowObject::FromHandle(child));
        if (pane != nullptr && pane->GetPartnerId() == id) pane->ScrollTo(x, y, 0);
    }
}

void CTileSheet::SyncOtherTiles(int32_t x, int32_t y) {
    const plat::win::WindowHandle ownTile = plat::win::GetParent(GetHandle());
    const plat::win::WindowHandle host = plat::win::GetParent(ownTile);
    if (dynamic_cast<CTileChild*>(plat::win::WindowObject::FromHandle(ownTile)) == nullptr || host == 0) return;
    const auto ownRect = plat::win::GetWindowRect(ownTile);
    if (!ownRect) return;
    const auto [ownScaleX, ownScaleY] = GetScale();
    for (const plat::win::WindowHandle tile : plat::win::GetChildren(host)) {
        if (tile == ownTile || dynamic_cast<CTileChild*>(plat::win::WindowObject::FromHandle(tile)) == nullptr) continue;
        auto* other = dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(plat::win::GetDlgItem(tile, GetId())));
        const auto rect = plat::win::GetWindowRect(tile);
        if (other == nullptr || !rect) continue;
        // Tiles of one column share the horizontal axis, tiles of one row the vertical one.
        const bool followX = rect->left == ownRect->left && rect->right == ownRect->right;
        const bool followY = rect->top == ownRect->top && rect->bottom == ownRect->bottom;
        if (!followX && !followY) continue;
        const auto [otherScaleX, otherScaleY] = other->GetScale();
        const auto follow = [](int32_t v, int32_t to, int32_t from) {
            return SheetClamp32(int64_t{v} * to / from);
        };
        const Point origin = other->GetOrigin();
        const Point wanted{followX ? follow(x, otherScaleX, ownScaleX) : origin.x,
                           followY ? follow(y, otherScaleY, ownScaleY) : origin.y};
        if (wanted == origin) continue;
        const Point target = other->ClampScroll(wanted.x, wanted.y);
        other->ScrollToAndUpdate(target.x, target.y, 0, 1);
    }
}

}  // namespace vlk
