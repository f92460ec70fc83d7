/*
 * Implements scroll bars as window objects that delete themselves with their window. SetInfo
 * forces range, page and position into agreement, and Thumb turns them into pixels for both
 * drawing and mouse handling, so the two agree on where the thumb is. A button press is classified
 * once, captures the mouse, and lasts until the release or until another window takes the capture.
 * Dragging changes only trackPos; pos changes through SetInfo alone, so the thumb stays where it
 * was dropped only if the parent answers with a new position.
 */
#include "platform/win/scroll_bar.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/gfx/colour.h"
#include "platform/util/word_packing.h"
#include "platform/win/input_state.h"
#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace plat::win {

namespace {

// In pixels: a long range cannot shrink the thumb below this, and a track shorter than this shows
// none.
constexpr int32_t kShortestThumb = 8;
constexpr gfx::Colour kTrackColour = 0xE0E0E0;
constexpr gfx::Colour kBoxColour = 0xC0C0C0;
constexpr gfx::Colour kThumbColour = 0x808080;

// What the left button pressed on.
enum class Press { kNone, kLineBack, kLineOn, kPageBack, kPageOn, kThumb };

class ScrollBarWindow final : public WindowObject {
public:
    explicit ScrollBarWindow(bool vertical) : vertical_(vertical) {}

    ScrollInfo info;

    // True when anything changed.
    bool SetInfo(int32_t min, int32_t max, int32_t page, int32_t pos) {
        const ScrollInfo before = info;
        // Each value is limited by those set before it, so the order matters. For 0, 99, page 10
        // and position 95 the span is 100, the last position 90, and the position becomes 90.
        info.min = min;
        info.max = std::max(min, max);
        const int64_t span = Span();
        info.page = static_cast<int32_t>(std::clamp<int64_t>(page, 0, span));
        info.pos = static_cast<int32_t>(std::clamp<int64_t>(pos, min, LastPos()));
        // During a drag the thumb keeps following the mouse, even when the parent sets a new
        // position in answer to a tracking message.
        if (!info.tracking) info.trackPos = info.pos;
        return info.min != before.min || info.max != before.max || info.page != before.page || info.pos != before.pos;
    }

    // The positions of the range and the last position the view may start at.
    int64_t Span() const { return int64_t{info.max} - info.min + 1; }
    // Widened to 64 bits because a range across all of int32_t has 2^32 positions. A page that
    // covers the whole span brings this down to min.
    int64_t LastPos() const { return std::max<int64_t>(info.min, int64_t{info.max} - info.page + 1); }

    // Along the bar's axis: the client length, the arrow box's length and the track.
    int64_t Length() const {
        const auto client = GetClientRect(GetHandle());
        return client ? (vertical_ ? client->Height() : client->Width()) : 0;
    }
    int64_t BoxLength() const {
        const auto client = GetClientRect(GetHandle());
        const int64_t across = client ? (vertical_ ? client->Width() : client->Height()) : 0;
        // Boxes are square until the bar gets too short, then they share it: a bar 16 wide and 20
        // long has two boxes of 10 and no track.
        return std::min(across, Length() / 2);
    }

    // The thumb's start and length along the axis for a position; length 0: no thumb.
    std::pair<int64_t, int64_t> Thumb(int32_t pos) const {
        const int64_t track = Length() - 2 * BoxLength();
        const int64_t span = Span();
        if (info.page <= 0 || info.page >= span || track < kShortestThumb) return {0, 0};
        // In proportion to the page, but never under the shortest thumb. With a bar of 132, boxes
        // of 16, range 0 to 999 and page 10, the track is 100 and the share 1, so the thumb gets
        // 8.
        const int64_t length = std::clamp<int64_t>(track * info.page / span, kShortestThumb, track);
        const int64_t room = track - length;
        const int64_t steps = LastPos() - info.min;
        // Spreads the valid positions over the room the thumb leaves free. In the same example the
        // room is 92 and there are 990 steps, so position 990 starts at 16 + 92 = 108 and the
        // thumb ends at 116, where the far box begins.
        const int64_t start = BoxLength() + (steps > 0 ? (int64_t{pos} - info.min) * room / steps : 0);
        return {start, length};
    }

    gfx::Rect ThumbRect() const {
        const auto [start, length] = Thumb(info.tracking ? info.trackPos : info.pos);
        const auto client = GetClientRect(GetHandle());
        if (length == 0 || !client) return {};
        const auto s = static_cast<int32_t>(start);
        const auto e = static_cast<int32_t>(start + length);
        return vertical_ ? gfx::Rect{0, s, client->right, e} : gfx::Rect{s, 0, e, client->bottom};
    }

protected:
    intptr_t WindowProc(const Message& message) override {
        switch (message.message) {
            case WM_PAINT: Draw(); return 0;
            case WM_LBUTTONDOWN: ButtonDown(Along(message.lParam)); return 0;
            case WM_MOUSEMOVE: if (press_ == Press::kThumb) Drag(Along(message.lParam)); return 0;
            case WM_LBUTTONUP: ButtonUp(); return 0;
            case WM_CAPTURECHANGED:
                // Another window took the mouse: the press ends without a message.
                if (static_cast<WindowHandle>(message.lParam) != GetHandle()) EndPress();
                return 0;
            default: return WindowObject::WindowProc(message);
        }
    }
    // The object came from new and was released to its window, so this is where its memory is
    // freed.
    void OnFinalRelease() override { delete this; }

private:
    int64_t Along(intptr_t lParam) const {
        const gfx::Point point = UnpackPointParam(lParam);
        return vertical_ ? point.y : point.x;
    }

    void Notify(uint32_t code, int32_t pos) {
        const WindowHandle parent = GetParent(GetHandle());
        if (parent == 0) return;
        // Only 16 bits of the position fit: 70000 arrives as 4464. A parent with a larger range
        // has to read the full value through GetScrollInfo.
        const uintptr_t wParam = JoinHalves(static_cast<uint16_t>(code), static_cast<uint16_t>(pos));
        static_cast<void>(SendMessage(parent, vertical_ ? WM_VSCROLL : WM_HSCROLL, wParam, GetHandle()));
    }

    void ButtonDown(int64_t at) {
        const int64_t box = BoxLength();
        const auto [start, length] = Thumb(info.pos);
        // The boxes are tested before the thumb, so the arrows work even when there is no thumb; a
        // press on a bare track is then ignored.
        if (at < box) {
            press_ = Press::kLineBack;
        } else if (at >= Length() - box) {
            press_ = Press::kLineOn;
        } else if (length == 0) {
            press_ = Press::kNone;
        } else if (at < start) {
            press_ = Press::kPageBack;
        } else if (at >= start + length) {
            press_ = Press::kPageOn;
        } else {
            press_ = Press::kThumb;
            // Remembers where inside the thumb it was gripped, so the first move does not make it
            // jump to the pointer.
            grab_ = at - start;
            info.tracking = true;
            info.trackPos = info.pos;
        }
        if (press_ == Press::kNone) return;
        // Captured before the parent is told, so that moves and the release outside the bar still
        // arrive here.
        static_cast<void>(SetCapture(GetHandle()));
        switch (press_) {
            case Press::kLineBack: Notify(SB_LINEUP, info.pos); break;
            case Press::kLineOn: Notify(SB_LINEDOWN, info.pos); break;
            case Press::kPageBack: Notify(SB_PAGEUP, info.pos); break;
            case Press::kPageOn: Notify(SB_PAGEDOWN, info.pos); break;
            default: break;
        }
    }

    void Drag(int64_t at) {
        // Asking for the thumb at min gives the start of the track; the length is the same for
        // every position.
        const auto [start, length] = Thumb(info.min);
        const int64_t room = Length() - 2 * BoxLength() - length;
        const int64_t steps = LastPos() - info.min;
        if (length == 0 || room <= 0) return;
        // Pulling beyond either end holds the thumb there. Adding half the room below rounds to
        // the nearest position: with room 92 and 990 steps, an offset of 1 gives (990 + 46) / 92 =
        // 11, not 10.
        const int64_t offset = std::clamp<int64_t>(at - grab_ - start, 0, room);
        // The nearest position to the thumb's place.
        const auto pos = static_cast<int32_t>(info.min + (offset * steps + room / 2) / room);
        if (pos == info.trackPos) return;
        // Stored before the parent is told, so a GetScrollInfo call from its handler already sees
        // the new position.
        info.trackPos = pos;
        static_cast<void>(InvalidateRect(GetHandle(), nullptr));
        Notify(SB_THUMBTRACK, pos);
    }

    void ButtonUp() {
        const Press press = press_;
        if (press == Press::kNone) return;
        // Sent while tracking is still on, so the parent can read the full trackPos and set it as
        // the position. EndPress then puts trackPos back to pos, and a parent that set nothing
        // sees the thumb spring back.
        if (press == Press::kThumb) Notify(SB_THUMBPOSITION, info.trackPos);
        Notify(SB_ENDSCROLL, info.pos);
        EndPress();
        // Released after EndPress, so a capture message caused by this finds the press already
        // over. The test leaves alone a capture that has since passed to another window.
        if (GetCapture() == GetHandle()) static_cast<void>(ReleaseCapture());
    }

    void EndPress() {
        press_ = Press::kNone;
        info.tracking = false;
        info.trackPos = info.pos;
        static_cast<void>(InvalidateRect(GetHandle(), nullptr));
    }

    void Draw() {
        const PaintInfo paint = BeginPaint(GetHandle());
        const auto client = GetClientRect(GetHandle());
        if (paint.surface.surface == nullptr || !client) return;
        const auto fill = [&paint](gfx::Rect rect, gfx::Colour colour) {
            // Moves the rectangle from client to surface coordinates and cuts it to the paint
            // bounds, so nothing is drawn outside them.
            const gfx::Rect onSurface = rect.Moved(paint.surface.offset.x, paint.surface.offset.y).Intersect(paint.surface.bounds);
            if (!onSurface.IsEmpty()) paint.surface.surface->FillRect(onSurface, colour);
        };
        fill(*client, kTrackColour);
        const auto box = static_cast<int32_t>(BoxLength());
        if (vertical_) {
            fill({0, 0, client->right, box}, kBoxColour);
            fill({0, client->bottom - box, client->right, client->bottom}, kBoxColour);
        } else {
            fill({0, 0, box, client->bottom}, kBoxColour);
            fill({client->right - box, 0, client->right, client->bottom}, kBoxColour);
        }
        fill(ThumbRect(), kThumbColour);
    }

    bool vertical_;
    Press press_ = Press::kNone;
    int64_t grab_ = 0;
};

// The cast gives null for a window object of another class, which is how the functions below turn
// away windows that are no scroll bar.
ScrollBarWindow* BarOf(WindowHandle window) { return dynamic_cast<ScrollBarWindow*>(WindowObject::FromHandle(window)); }

}  // namespace

WindowHandle CreateScrollBar(WindowHandle parent, const gfx::Rect& rect, bool vertical, int32_t id) {
    std::unique_ptr<ScrollBarWindow> bar(new (std::nothrow) ScrollBarWindow(vertical));
    if (bar == nullptr || !bar->CreateWindowObject(kScrollBarClass, kStyleChild | kStyleVisible, rect, parent, id)) return 0;
    // The bar belongs to its window from now on.
    return bar.release()->GetHandle();
}

bool IsScrollBar(WindowHandle window) { return BarOf(window) != nullptr; }

bool SetScrollInfo(WindowHandle bar, int32_t min, int32_t max, int32_t page, int32_t pos, bool redraw) {
    ScrollBarWindow* object = BarOf(bar);
    if (object == nullptr) return false;
    // Without redraw the new values hold at once, but the old picture stays until something else
    // repaints the bar.
    if (object->SetInfo(min, max, page, pos) && redraw) static_cast<void>(InvalidateRect(bar, nullptr));
    return true;
}

std::optional<ScrollInfo> GetScrollInfo(WindowHandle bar) {
    const ScrollBarWindow* object = BarOf(bar);
    if (object == nullptr) return std::nullopt;
    return object->info;
}

gfx::Rect GetScrollThumbRect(WindowHandle bar) {
    const ScrollBarWindow* object = BarOf(bar);
    return object != nullptr ? object->ThumbRect() : gfx::Rect{};
}

}  // namespace plat::win
