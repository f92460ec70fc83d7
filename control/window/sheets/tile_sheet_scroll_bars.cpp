// The scroll bars' messages on a sheet: lines, pages, the thumb and the ends of the range.

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "control/window/ime/ime_helper.h"
#include "control/window/sheets/scroll_bar_ruler.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "platform/win/scroll_bar.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;
using plat::gfx::Size;

namespace {

// Where the thumb was let go: the bar's own 32-bit position; the message's for another bar.
int32_t ThumbPosition(int32_t position, plat::win::WindowHandle bar) {
    // The scroll messages carry only 16 bits of the position, so a thumb at 70000 would arrive as
    // 4464.
    const std::optional<plat::win::ScrollInfo> info = plat::win::GetScrollInfo(bar);
    return info ? info->trackPos : position;
}

}  // namespace

// Each code becomes a target in device pixels, worked out in 64 bits and limited only at the end,
// where ScrollToSynced also applies the scroll range. SB_THUMBTRACK falls to the default, so the
// view moves when the thumb is let go and not while it is dragged.
void CTileSheet::OnHScroll(uint32_t code, int32_t position, plat::win::WindowHandle bar) {
    // An open composition is finished before the origin is read, so the step starts from wherever
    // that leaves the view.
    if (CImeHelper* ime = GetImeHelper(GetControl()); ime != nullptr && ime->HasComposition()) {
        static_cast<void>(ime->FinishComposition());
    }
    const Point origin = GetOrigin();
    const Size units = GetScrollUnits();
    const auto client = plat::win::GetClientRect(GetHandle());
    // Without a client rectangle the page size is 0, and a page step keeps the current position.
    const int64_t width = client ? client->Width() : 0;
    int64_t x = origin.x;
    switch (code) {
        case plat::win::SB_LINELEFT: x -= units.width; break;
        case plat::win::SB_LINERIGHT: x += units.width; break;
        case plat::win::SB_PAGELEFT: x -= width; break;
        case plat::win::SB_PAGERIGHT: x += width; break;
        case plat::win::SB_THUMBPOSITION: x = ThumbPosition(position, bar); break;
        case plat::win::SB_LEFT: x = GetScrollAxis(false).min; break;
        case plat::win::SB_RIGHT: {
            const ScrollAxis axis = GetScrollAxis(false);
            // The axis maximum is inclusive, so the last origin that still fills the page is max -
            // page + 1: a range of 0 to 999 with a page of 300 ends at 700.
            x = int64_t{axis.max} - axis.page + 1;
            break;
        }
        case plat::win::SB_ENDSCROLL: ResetScrollRepeat(); return;
        default: return;
    }
    ScrollToSynced(SheetClamp32(x), origin.y, 0, 1);
}

void CTileSheet::OnVScroll(uint32_t code, int32_t position, plat::win::WindowHandle bar) {
    if (CImeHelper* ime = GetImeHelper(GetControl()); ime != nullptr && ime->HasComposition()) {
        static_cast<void>(ime->FinishComposition());
    }
    const Point origin = GetOrigin();
    const auto client = plat::win::GetClientRect(GetHandle());
    const int64_t height = client ? client->Height() : 0;
    const auto lineStep = [this]() -> int64_t {
        // A scrollStep of -1 takes the sheet's own line height. Other values are multiplied by 4
        // as a logical height and converted at the current scale; if the conversion fails the step
        // is 0 and the view stays.
        if (scrollStep == -1) return GetScrollUnits().height;
        Size device;
        return LogicalToDeviceSize({0, SheetClamp32(int64_t{scrollStep} * 4)}, device) != 0 ? device.height : 0;
    };
    int64_t y = origin.y;
    switch (code) {
        case plat::win::SB_LINEUP: y -= lineStep(); break;
        case plat::win::SB_LINEDOWN: y += lineStep(); break;
        case plat::win::SB_PAGEUP:
        // The two page jump codes move by one client height, just as the ordinary page codes do.
        case kPageJumpBack: y -= height; break;
        case plat::win::SB_PAGEDOWN:
        case kPageJumpOn: y += height; break;
        case plat::win::SB_THUMBPOSITION: y = ThumbPosition(position, bar); break;
        case plat::win::SB_TOP: y = 0; break;
        case plat::win::SB_BOTTOM: {
            const ScrollAxis axis = GetScrollAxis(true);
            y = int64_t{axis.max} - axis.page + 1;
            break;
        }
        case plat::win::SB_ENDSCROLL: ResetScrollRepeat(); return;
        default: return;
    }
    ScrollToSynced(origin.x, SheetClamp32(y), 0, 1);
}

// Builds the range in the form a scroll bar expects, with an inclusive maximum. If the client
// rectangle or the conversion fails, the axis comes back with its initial values.
CTileSheet::ScrollAxis CTileSheet::GetScrollAxis(bool vertical) {
    ScrollAxis axis;
    const auto client = plat::win::GetClientRect(GetHandle());
    Size extent;
    if (!client || LogicalToDeviceSize(GetScrollExtent(), extent) == 0) return axis;
    // Asking ClampScroll for the smallest possible position yields the true lower end of the
    // range, which need not be 0.
    const Point low = ClampScroll(INT32_MIN, INT32_MIN);
    const Point origin = GetOrigin();
    const int64_t page = vertical ? client->Height() : client->Width();
    // The span is never shorter than the page. A sheet 200 high in a 300 high window, starting at
    // 0, gets a maximum of 299, so the end position 299 - 300 + 1 is again 0 and nothing scrolls.
    const int64_t span = std::max<int64_t>(std::llabs(int64_t{vertical ? extent.height : extent.width}), page);
    axis.min = vertical ? low.y : low.x;
    axis.max = SheetClamp32(int64_t{axis.min} + span - 1);
    axis.page = SheetClamp32(page);
    axis.pos = vertical ? origin.y : origin.x;
    return axis;
}

// The bars belong to rulers that are siblings of the sheet in its tile; those whose partner id is
// this sheet's id are brought up to date.
void CTileSheet::SyncScrollBars() {
    const plat::win::WindowHandle tile = plat::win::GetParent(GetHandle());
    if (tile == 0) return;
    for (const plat::win::WindowHandle child : plat::win::GetChildren(tile)) {
        auto* ruler = dynamic_cast<CScrollBarRuler*>(plat::win::WindowObject::FromHandle(child));
        if (ruler != nullptr && ruler->GetPartnerId() == GetId()) ruler->SyncScrollBar(1);
    }
}

}  // namespace vlk
