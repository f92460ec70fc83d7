// The draft text sheets' scrolling by the wheel, by pages, by panning and to a place: the main
// text pages line by line, the footnote text by its window's height; panning runs up and down;
// the main text scrolls to a page's column width or a line's band, and the right ruler's thumb
// names the line it stands at; a band moved by inserted or removed lines scrolls its picture.

#include <algorithm>
#include <optional>

#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/delay_object.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "control/window/sheets/scroll_bar_ruler.h"
#include "control/window/sheets/sheet_numbers.h"
#include "platform/util/saturate.h"
#include "platform/win/scroll_bar.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

void CADSheetBase::WheelScroll() {
    const uint32_t lines = plat::win::GetWheelScrollLines();
    if (lines == 0) return;
    const int32_t accumulator = GetWheelAccumulator();
    const bool down = accumulator > 0;
    if (lines == plat::win::kWheelPageScroll) {
        PageScroll(down);
        return;
    }
    const int64_t count = WheelScrollCount(lines, accumulator);
    plat::gfx::Size device;
    if (LogicalToDeviceSize({0, plat::SaturateInt32(count * scrollStep)}, device) == 0) return;
    const plat::gfx::Point origin = GetOrigin();
    const int64_t distance = down ? device.height : -int64_t{device.height};
    ScrollToSynced(origin.x, plat::SaturateInt32(origin.y + distance), 0, 1);
}

void CADSheetBase::PageScroll(bool down) {
    plat::gfx::Rect client;
    if (!ClientAreaLogical(client)) return;
    const plat::gfx::Point origin = GetOrigin();
    if (IsFootnoteSide() != 0) {
        const auto window = plat::win::GetClientRect(GetHandle());
        if (!window) return;
        const int64_t distance = down ? window->Height() : -int64_t{window->Height()};
        ScrollToSynced(origin.x, plat::SaturateInt32(origin.y + distance), 0, 1);
        return;
    }
    CALayoutManager* layout = GetLayoutManager();
    CAAreaLayout* area = layout != nullptr ? layout->GetMainArea() : nullptr;
    const int32_t endMark = area != nullptr ? area->Lines().EndMarkIndex() : -1;
    if (endMark <= 0) return;
    const auto takesNoRoom = [area](int32_t line) { return area->LinesAt(line).GetLineDraftAdvance(line) <= 0; };
    // Line tops in pixels, as the window's top is.
    const auto deviceTop = [this, area](int32_t line) -> int64_t {
        plat::gfx::Size device;
        return LogicalToDeviceSize({0, area->LinesAt(line).GetLineDraftY(line)}, device) != 0 ? device.height : 0;
    };
    // The line under the window's top: the last whose top lies at or above it.
    int32_t line = std::clamp(area->Lines().FindLineAtDraftY(client.top, 0), 0, endMark - 1);
    while (line + 1 < endMark && deviceTop(line + 1) <= origin.y) ++line;
    while (line > 0 && deviceTop(line) > origin.y) --line;
    // Up from a line the window's top shows whole goes to the line before it.
    const int32_t step = down ? 1 : -1;
    if (down || deviceTop(line) >= origin.y) line += step;
    while (line > 0 && line < endMark && takesNoRoom(line)) line += step;
    if (line < 0 || line >= endMark) return;
    ScrollToSynced(origin.x, plat::SaturateInt32(deviceTop(line)), 0, 1);
}

void CADSheetBase::OnVScroll(uint32_t code, int32_t position, plat::win::WindowHandle bar) {
    if (GetPaneKind() != kKindMainText) {
        CTileSheet::OnVScroll(code, position, bar);
        return;
    }
    if (code == kPageJumpBack || code == kPageJumpOn) {
        PageScroll(code == kPageJumpOn);
        return;
    }
    CScrollBarRuler* ruler = ScrollBarRulerOf(bar, true);
    if (ruler != nullptr &&
        (code == plat::win::SB_THUMBPOSITION || code == plat::win::SB_THUMBTRACK || code == plat::win::SB_ENDSCROLL)) {
        int32_t line = 0;
        CALayoutManager* layout = GetLayoutManager();
        CAAreaLayout* area = layout != nullptr ? layout->GetMainArea() : nullptr;
        plat::gfx::Point at;
        if (code == plat::win::SB_THUMBTRACK && area != nullptr) {
            const std::optional<plat::win::ScrollInfo> info = plat::win::GetScrollInfo(bar);
            const int64_t thumb = info ? info->trackPos : position;
            // The thumb's place as a point of the window, in the column's units.
            if (DeviceToLogicalPoint({0, plat::SaturateInt32(thumb - GetOrigin().y)}, at) != 0) {
                line = std::max(area->Lines().FindLineAtDraftY(at.y, 0), 0);
            }
        }
        ruler->ShowPageTip(code, line);
    }
    CTileSheet::OnVScroll(code, position, bar);
}

void CADSheetBase::ScrollFrameArea(const DrawHint* hint, const plat::gfx::Rect& rect, plat::gfx::Size delta,
                                   const plat::gfx::Rect* clip, int32_t repaint) {
    // The strip a move uncovers is painted this much taller, so that nothing of the lines'
    // edges is left behind.
    constexpr int32_t kStripGrowth = 4;
    // The delay request of a moved band and the classes it holds back and lets through.
    constexpr int32_t kMovedBandRequest = 5;
    constexpr uint32_t kHeldClass = 128;
    constexpr uint32_t kPassedClass = 256;
    const CViewSettings* settings = GetViewSettings();
    if (hint == nullptr || hint->area != GetPaneKind() || settings == nullptr || IsPaintSuspended()) return;
    plat::gfx::Rect band;
    plat::gfx::Rect limit;
    plat::gfx::Size shift;
    if (LogicalToDeviceRect(rect, band) == 0 || LogicalToDeviceSize(delta, shift) == 0) return;
    if (clip != nullptr ? !PageRectToDevice(hint, *clip, limit) : !ClientAreaDevice(limit)) return;
    ScrollOnWindow(band.Normalised(), {shift.width, shift.height}, limit, repaint, kStripGrowth);
    const bool pageDivide = (settings->Draft().draftFlags & kDraftPageDivideLine) != 0;
    if (repaint != 0 && !pageDivide) return;
    if (pageDivide) {
        static_cast<void>(QueueDelayedRedraw(clip, hint));
    } else if (const plat::win::WindowHandle tile = plat::win::GetParent(GetHandle()); tile != 0) {
        for (const plat::win::WindowHandle child : plat::win::GetChildren(tile)) {
            auto* pane = dynamic_cast<CADSheetBase*>(plat::win::WindowObject::FromHandle(child));
            // The plain sheet's queue: this loop reaches every pane already.
            if (pane != nullptr) static_cast<void>(pane->CTileSheet::QueueDelayedRedraw(clip, hint));
        }
    }
    static_cast<void>(AddDelayRequestNow(kMovedBandRequest, clip, 1));
    if (DelayRequest* current = GetDelayObject() != nullptr ? GetDelayObject()->Current() : nullptr) {
        current->mask = (current->mask | kHeldClass) & ~kPassedClass;
    }
}

void CADSheetBase::ScrollToPaper(int32_t index, int32_t percent, bool vertical) {
    if (GetPaneKind() != kKindMainText || index < 0) return;
    if (!vertical) {
        ScrollToSpan({0, GetOrigin().y, GetDraftWidth(index), GetOrigin().y}, percent, false);
        return;
    }
    CALayoutManager* layout = GetLayoutManager();
    CAAreaLayout* area = layout != nullptr ? layout->GetMainArea() : nullptr;
    if (area == nullptr || index >= area->Lines().EndMarkIndex()) return;
    CALineServices& lines = area->LinesAt(index);
    const int32_t top = lines.GetLineDraftY(index);
    const int32_t bottom = plat::SaturateInt32(int64_t{top} + lines.GetLineDraftAdvance(index));
    ScrollToSpan({0, top, 0, bottom}, percent, true);
}

}  // namespace vlk
