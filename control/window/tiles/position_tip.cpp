/*
 * Builds the row and column text for a drag and shows it through the tip control. The text is made
 * apart from the window; SetText then stores it and, while the tip is hidden, relays a made-up
 * mouse move so that it can appear without waiting for a real one.
 */
#include "control/window/tiles/position_tip.h"

#include <optional>
#include <string>

#include "platform/util/word_packing.h"
#include "platform/win/cursors.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

std::u16string Decimal(uint32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string Rows(uint32_t rows) { return Decimal(rows) + u"行"; }
std::u16string Columns(uint32_t columns) { return Decimal(columns) + u"列"; }

}  // namespace

std::optional<std::u16string> PositionTipText(int32_t kind, uint32_t value, uint32_t second) {
    switch (kind) {
        case 1: return value != 0 ? std::optional(Rows(value)) : std::nullopt;
        case 2: return value != 0 ? std::optional(Columns(value)) : std::nullopt;
        // The values arrive columns first but are written rows first: value 2 with second 3 gives
        // "3行2列".
        case 3:
            if (value == 0 && second == 0) return std::nullopt;
            if (value == 0) return Rows(second);
            if (second == 0) return Columns(value);
            return Rows(second) + Columns(value);
        default: return std::nullopt;
    }
}

CPositionTip::CPositionTip(plat::win::WindowHandle owner, const plat::gfx::Rect& client)
    : owner_(owner), tip_(owner, client, u"") {}

void CPositionTip::SetText(const std::u16string& text, plat::gfx::Point position) {
    if (!(position == position_)) {
        position_ = position;
        // Emptying the text and relaying a move hides the tip, so the check below finds it hidden
        // and shows it afresh at the pointer. With an unchanged position a visible tip only swaps
        // its text.
        if (tip_.IsShown()) {
            tip_.SetText(u"");
            RelayPointer();
        }
    }
    tip_.SetText(text);
    if (!tip_.IsShown()) RelayPointer();
}

void CPositionTip::RelayPointer() {
    const std::optional<plat::gfx::Point> point = plat::win::ScreenToClient(owner_, plat::win::GetCursorPos());
    if (point) tip_.RelayEvent(plat::win::Message{owner_, plat::win::WM_MOUSEMOVE, 0, plat::win::PackPointParam(*point)});
}

}  // namespace vlk
