/*
 * Gives the panes of a tile their common behaviour: conversion between logical and device
 * coordinates, lookup of the objects around them, and a plain paint. Positions and scales pass
 * through canvas_, which starts out null and is filled by a derived pane or by RecreateCanvas, so
 * the methods here check it before use. The surrounding tile and control are not stored but found
 * anew through the parent windows on each call, so those lookups need a live window. Settings and
 * layout come from the packet, which the pane does not own.
 */
#include "control/window/sheets/tile_pane.h"

#include "control/core/shell/vireon_control.h"

#include "control/view/canvas/rir_canvas.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/active_tile_info.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/control_window.h"
#include "control/window/tiles/tile_child.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/device.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;
using plat::gfx::Rect;
using plat::gfx::Size;

CTilePane::CTilePane(CVireViewPacket* packet) : packet_(packet) {}

// Defaulted here rather than in the header, where CRirCanvas is only declared: unique_ptr needs
// the complete type to delete the canvas.
CTilePane::~CTilePane() = default;

int32_t CTilePane::OnSettingsChanged(const CTilePacket& /*old*/) { return 1; }

void CTilePane::InvalidateLogical(const Rect* rect, const DrawHint* /*hint*/, bool update) {
    const plat::win::WindowHandle window = GetHandle();
    if (window == 0) return;
    Rect device;
    // A rectangle that cannot be converted, as when there is no canvas, falls through to the whole
    // client area: too much is repainted rather than too little.
    if (rect != nullptr && LogicalToDeviceRect(*rect, device) != 0) {
        (void)plat::win::InvalidateRect(window, &device);
    } else {
        (void)plat::win::InvalidateRect(window, nullptr);
    }
    // UpdateWindow delivers a pending WM_PAINT before it returns, so the pane's paint code runs
    // inside this call.
    if (update) (void)plat::win::UpdateWindow(window);
}

void CTilePane::ScrollTo(int32_t x, int32_t y, int32_t /*flag*/) {
    if (canvas_ != nullptr) (void)canvas_->SetOrigin(x, y, true);
}

Point CTilePane::GetOrigin() {
    Point origin;
    if (canvas_ != nullptr) (void)canvas_->GetOrigin(origin);
    return origin;
}

Size CTilePane::GetClientExtent() {
    const auto client = plat::win::GetClientRect(GetHandle());
    Size extent;
    if (!client || canvas_ == nullptr) return extent;
    // A client rectangle starts at (0, 0), so its right and bottom are already the width and
    // height.
    const Size device{client->right, client->bottom};
    if (canvas_->DeviceToLogicalSize(device, extent) == 0) return {};
    return extent;
}

int32_t CTilePane::LogicalToDeviceRect(const Rect& rect, Rect& out) {
    return canvas_ != nullptr ? canvas_->LogicalToDeviceRect(rect, out) : 0;
}

int32_t CTilePane::LogicalToDevicePoint(Point point, Point& out) {
    return canvas_ != nullptr ? canvas_->LogicalToDevicePoint(point, out) : 0;
}

int32_t CTilePane::LogicalToDeviceSize(Size size, Size& out) {
    return canvas_ != nullptr ? canvas_->LogicalToDeviceSize(size, out) : 0;
}

int32_t CTilePane::DeviceToLogicalRect(const Rect& rect, Rect& out) {
    return canvas_ != nullptr ? canvas_->DeviceToLogicalRect(rect, out) : 0;
}

int32_t CTilePane::DeviceToLogicalPoint(Point point, Point& out) {
    return canvas_ != nullptr ? canvas_->DeviceToLogicalPoint(point, out) : 0;
}

int32_t CTilePane::DeviceToLogicalSize(Size size, Size& out) {
    return canvas_ != nullptr ? canvas_->DeviceToLogicalSize(size, out) : 0;
}

std::pair<int32_t, int32_t> CTilePane::GetScale() {
    int32_t x = 1000;
    int32_t y = 1000;
    // The literal pair is returned on failure, so nothing a failed call may have left in x and y
    // gets out.
    if (GetCanvasScale(x, y) == 0) return {1000, 1000};
    return {x, y};
}

int32_t CTilePane::GetCanvasScale(int32_t& x, int32_t& y) {
    return canvas_ != nullptr ? canvas_->GetScale(x, y) : 0;
}

void CTilePane::OnElementsChanged() {}

void CTilePane::SyncCurrentPage(plat::win::WindowHandle /*window*/) {}

// The replacement is opened and set up completely before it takes the old canvas's place, so a
// failed Open leaves the pane with the canvas it had. After success, pointers obtained earlier
// from GetCanvas are dangling.
int32_t CTilePane::RecreateCanvas() {
    auto fresh = std::make_unique<CRirCanvas>();
    if (canvas_ != nullptr) {
        Point origin;
        int32_t x = 1000;
        int32_t y = 1000;
        (void)canvas_->GetOrigin(origin);
        (void)canvas_->GetScale(x, y);
        plat::gfx::MappingDescriptor mapping;
        (void)canvas_->GetMappingDescriptor(mapping);
        if (fresh->Open(nullptr, nullptr) == 0) return 0;
        (void)fresh->SetMappingDescriptor(mapping);
        (void)fresh->SetScale(x, y);
        (void)fresh->SetOrigin(origin.x, origin.y, true);
    } else if (fresh->Open(nullptr, nullptr) == 0) {
        return 0;
    }
    canvas_ = std::move(fresh);
    return 1;
}

// Climbs from the parent window upwards. Each ancestor is tested first as a CControlWindow, then
// against the windows of all live controls, so the nearest match wins; the climb ends when
// GetParent gives 0.
CVireonControl* CTilePane::GetControl() const {
    for (plat::win::WindowHandle window = plat::win::GetParent(GetHandle()); window != 0;
         window = plat::win::GetParent(window)) {
        if (auto* owner = dynamic_cast<CControlWindow*>(plat::win::WindowObject::FromHandle(window))) {
            return &owner->GetControl();
        }
        // A control activated in place by its container has a window of its own kind.
        for (CVireonControl* control = CVireonControl::FirstLiveControl(); control != nullptr;
             control = control->GetNextControl()) {
            if (control->GetWindow() == window) return control;
        }
    }
    return nullptr;
}

CTileChild* CTilePane::GetTile() const {
    return dynamic_cast<CTileChild*>(plat::win::WindowObject::FromHandle(plat::win::GetParent(GetHandle())));
}

CViewSettings* CTilePane::GetViewSettings() const {
    return packet_ != nullptr ? packet_->GetViewSettings() : nullptr;
}

CALayoutManager* CTilePane::GetLayoutManager() const {
    return packet_ != nullptr ? packet_->GetLayoutManager() : nullptr;
}

// The vlk:: qualifier is needed: the member's own name hides the free function that takes a
// control.
CActiveTileInfo* CTilePane::GetActiveTileInfo() const { return vlk::GetActiveTileInfo(GetControl()); }

bool CTilePane::IsActiveSheet(const CActiveTileInfo* info) const {
    if (info == nullptr || info->GetActiveTile() == nullptr || GetHandle() == 0) return false;
    const auto* sheet = info->GetActiveTile()->GetActiveSheet();
    // The cast brings both pointers to the same type, so the comparison is one of object identity.
    return sheet != nullptr && static_cast<const CTilePane*>(sheet) == this;
}

void CTilePane::PaintDefault() {
    // BeginPaint validates the update region; without that, Windows would keep sending WM_PAINT.
    static_cast<void>(plat::win::BeginPaint(GetHandle()));
    const std::unique_ptr<plat::win::WindowDC> dc = plat::win::WindowDC::Get(GetHandle());
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(GetHandle());
    if (dc == nullptr || !client) return;
    plat::gfx::Device& device = dc->GetDevice();
    constexpr plat::gfx::Colour kLightGrey = plat::gfx::MakeColour(192, 192, 192);
    const plat::gfx::ObjectHandle grey = device.CreateBrush({false, kLightGrey});
    const plat::gfx::ObjectHandle white = device.CreateBrush({false, plat::gfx::kWhite});
    // Outlined in the default pen: grey over the client area, then white over it grown by 4
    // pixels up and down, so that only the side edges show the outline.
    const plat::gfx::ObjectHandle before = device.SelectObject(grey);
    if (grey != 0) static_cast<void>(device.DrawRectangle(*client));
    if (white != 0 && device.SelectObject(white) != 0) {
        // With a client area of (0, 0, 200, 100) this draws (0, -4, 200, 104): the top and bottom
        // edges fall outside the window and are clipped.
        static_cast<void>(device.DrawRectangle({client->left, client->top - 4, client->right, client->bottom + 4}));
    }
    // The earlier brush goes back in before the deletes, because GDI does not delete a brush that
    // is still selected into a device context.
    if (before != 0) static_cast<void>(device.SelectObject(before));
    static_cast<void>(device.DeleteObject(grey));
    static_cast<void>(device.DeleteObject(white));
}

intptr_t CTilePane::WindowProc(const plat::win::Message& message) {
    if (message.message == plat::win::WM_PAINT) {
        PaintDefault();
        return 0;
    }
    const intptr_t result = plat::win::WindowObject::WindowProc(message);
    // The canvas goes only after the base handling, so it is still there while that runs; the
    // base's result is kept and returned.
    if (message.message == plat::win::WM_NCDESTROY) canvas_.reset();
    return result;
}

// The pane must therefore be allocated with new and have no other owner, and nothing may touch its
// members after this call.
void CTilePane::OnFinalRelease() { delete this; }

}  // namespace vlk
