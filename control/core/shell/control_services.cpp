// The control's text services, point mode, the sheet and tile lookups, dropped files and the
// runtime's application object.

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "common/dispatch/global_objects.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/point_mode_object.h"
#include "control/core/shell/text_services_context.h"
#include "control/core/shell/variant_array.h"
#include "control/core/shell/vireon_control.h"
#include "platform/win/cursors.h"
#include "platform/win/drop_files.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {
namespace {

// The most names the 16-bit count of xvlDropFiles can report.
constexpr uint32_t kMaxDroppedNames = 0x7FFF;

// Limits a coordinate to what SetShort can carry: 40000 becomes 32767, where the bare cast to
// int16_t would wrap it to -25536.
int32_t HoldIn16Bits(int32_t value) { return std::clamp<int32_t>(value, INT16_MIN, INT16_MAX); }

}  // namespace

void CVireonControl::InformFontChanged() {
    if (textServices_ != nullptr) textServices_->InformFontChanged();
}

void CVireonControl::SetPointModeObject(std::unique_ptr<CPointModeObject> object) {
    // The old object ends its mode before the new one stands.
    pointModeObject_.reset();
    // A move assignment alone would store the new pointer before deleting the old object. After
    // the reset the member is null, so nothing is left to delete here.
    pointModeObject_ = std::move(object);
}

plat::win::WindowHandle CVireonControl::GetActiveSheet() const {
    return panes_ != nullptr ? panes_->ActiveSheetWindow() : 0;
}

// Walks down from the control's window, whose client coordinates the point is in, and stops at the
// first window of the tile class on the way. The answer is 0 when the chain of children under the
// point ends without one.
plat::win::WindowHandle CVireonControl::FindTileChildAt(plat::gfx::Point point) const {
    if (panes_ == nullptr || window_ == 0) return 0;
    plat::win::WindowHandle parent = window_;
    // Each step goes one level down the finite window tree.
    while (const plat::win::WindowHandle child = plat::win::ChildWindowFromPoint(parent, point)) {
        if (panes_->IsTileChild(child)) return child;
        const std::optional<plat::gfx::Rect> rect = plat::win::GetWindowRect(child);
        if (!rect) return 0;
        point = {point.x - rect->left, point.y - rect->top};
        parent = child;
    }
    return 0;
}

// Sends the window under the cursor a mouse move although the mouse stayed still. It finds the
// tile first, then the tile's direct child at the cursor; a missing window or a failed conversion
// on the way ends it with nothing sent.
void CVireonControl::ResendMouseMove() const {
    if (window_ == 0) return;
    const std::optional<plat::gfx::Point> inControl = plat::win::ScreenToClient(window_, plat::win::GetCursorPos());
    if (!inControl) return;
    const plat::win::WindowHandle tile = FindTileChildAt(*inControl);
    if (tile == 0) return;
    const std::optional<plat::gfx::Point> inTile = plat::win::ScreenToClient(tile, plat::win::GetCursorPos());
    const plat::win::WindowHandle target = inTile ? plat::win::ChildWindowFromPoint(tile, *inTile) : 0;
    if (target == 0) return;
    // WM_MOUSEMOVE carries client coordinates of the window that receives it, so the cursor is
    // converted once more, now for the target.
    const std::optional<plat::gfx::Point> point = plat::win::ScreenToClient(target, plat::win::GetCursorPos());
    if (!point) return;
    uintptr_t keys = 0;
    // A negative key state has its high bit set, which means the key is down.
    if (plat::win::GetKeyState(plat::win::VK_CONTROL) < 0) keys |= plat::win::MK_CONTROL;
    if (plat::win::GetKeyState(plat::win::VK_SHIFT) < 0) keys |= plat::win::MK_SHIFT;
    static_cast<void>(
        plat::win::SendMessage(target, plat::win::WM_MOUSEMOVE, keys, plat::win::PackPointParam(*point)));
}

void CVireonControl::OnDropFiles(uintptr_t drop) {
    plat::gfx::Point point;
    if (!plat::win::DragQueryPoint(drop, point)) return;
    const plat::win::WindowHandle focus = plat::win::GetFocus();
    // A sheet or other descendant that has the focus keeps it; the control takes it only from
    // outside its own window tree.
    if (window_ != 0 && focus != window_ && !plat::win::IsChild(window_, focus)) {
        static_cast<void>(plat::win::SetFocus(window_));
    }
    // With 40000 files the count stops at 32767, so the cast to int16_t below cannot turn
    // negative.
    const uint32_t count = std::min(plat::win::DragQueryFileCount(drop), kMaxDroppedNames);
    auto* names = new (std::nothrow) CVariantArray();
    const plat::ComPtr<kelto::CDispatchPart> namesRef =
        names != nullptr ? kelto::AdoptDispatch(names) : plat::ComPtr<kelto::CDispatchPart>();
    bool built = names != nullptr;
    std::u16string name;
    for (uint32_t i = 0; built && i < count && plat::win::DragQueryFile(drop, i, name); ++i) {
        try {
            kelto::CMacroString text;
            text.AppendChars(name.data(), static_cast<uint32_t>(name.size()));
            kelto::CMacroValue element;
            element.SetString(text);
            // A result other than 1 ends the loop, and the event is then not fired, so the host
            // gets no partly built array.
            built = names->Append(element) == 1;
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();  // the runtime raised its memory error
            built = false;
        }
    }
    // The names are already in the array, so the drop handle is released before the host's event
    // code runs, and also when building failed. It must not be used after this.
    plat::win::DragFinish(drop);
    if (!built) return;
    kelto::CMacroValue values[4];
    values[0].SetShort(static_cast<int16_t>(count));
    // The value takes a reference of its own beside the one namesRef holds, and each gives up its
    // own.
    values[1].SetObject(namesRef.Get(), kelto::macro_ref::kAddRef);
    values[2].SetShort(static_cast<int16_t>(HoldIn16Bits(point.x)));
    values[3].SetShort(static_cast<int16_t>(HoldIn16Bits(point.y)));
    FireEvent(event_id::kDropFiles, values);
}

plat::ComPtr<kelto::CDispatchPart> CVireonControl::GetApplicationObject() {
    return plat::ComPtr<kelto::CDispatchPart>(kelto::PeekApplicationObject());
}

}  // namespace vlk
