#pragma once
// Scroll-bar controls: child windows that keep a range, a page, a position and, while the thumb
// is dragged, the thumb's position, all in 32 bits. A bar draws an arrow box at each end, the
// track between them and the thumb, and turns the left button into scroll messages to its
// parent: WM_VSCROLL or WM_HSCROLL with the code in wParam's low half, the position cut to 16
// bits in its high half and the bar as lParam. An arrow box gives a line code, the track beside
// the thumb a page code, each followed by SB_ENDSCROLL at the release; dragging the thumb gives
// SB_THUMBTRACK at each move that changes the thumb's position, then SB_THUMBPOSITION and
// SB_ENDSCROLL at the release. The bar never moves its own position: the parent sets it.
// User-interface thread only.

#include <cstdint>
#include <optional>

#include "platform/gfx/geometry.h"
#include "platform/win/messages.h"

namespace plat::win {

inline constexpr char16_t kScrollBarClass[] = u"VlScrollBar";

// Scroll codes of WM_VSCROLL and WM_HSCROLL.
constexpr uint32_t SB_LINEUP = 0;
constexpr uint32_t SB_LINELEFT = 0;
constexpr uint32_t SB_LINEDOWN = 1;
constexpr uint32_t SB_LINERIGHT = 1;
constexpr uint32_t SB_PAGEUP = 2;
constexpr uint32_t SB_PAGELEFT = 2;
constexpr uint32_t SB_PAGEDOWN = 3;
constexpr uint32_t SB_PAGERIGHT = 3;
constexpr uint32_t SB_THUMBPOSITION = 4;
constexpr uint32_t SB_THUMBTRACK = 5;
constexpr uint32_t SB_TOP = 6;
constexpr uint32_t SB_LEFT = 6;
constexpr uint32_t SB_BOTTOM = 7;
constexpr uint32_t SB_RIGHT = 7;
constexpr uint32_t SB_ENDSCROLL = 8;

struct ScrollInfo {
    int32_t min = 0;
    int32_t max = 0;       // the last position of the range
    int32_t page = 0;      // positions one view shows, 0 .. max - min + 1
    int32_t pos = 0;       // min .. max - page + 1
    int32_t trackPos = 0;  // the dragged thumb's position; pos while no drag runs
    bool tracking = false;
};

// A visible scroll bar over rect of parent with the control id; 0 when it cannot be made.
WindowHandle CreateScrollBar(WindowHandle parent, const gfx::Rect& rect, bool vertical, int32_t id);
bool IsScrollBar(WindowHandle window);
// Range, page and position, each kept within the range (an inverted range is taken as min..min);
// with redraw a change is drawn. False for a window that is no scroll bar.
bool SetScrollInfo(WindowHandle bar, int32_t min, int32_t max, int32_t page, int32_t pos, bool redraw);
// Nothing for a window that is no scroll bar.
std::optional<ScrollInfo> GetScrollInfo(WindowHandle bar);
// The thumb's rectangle in the bar's client coordinates; empty when the bar is too small for
// one or shows the whole range.
gfx::Rect GetScrollThumbRect(WindowHandle bar);

}  // namespace plat::win
