/*
 * Paints in layers: a fill goes down first and one-pixel lines in the 3-D colours go over it, so
 * the order of calls decides which colour wins where they overlap. The bevel lines go through
 * DrawPolyline, which stops short of each end point, so point lists often name a point one past
 * the last pixel wanted. Text drawing puts the device's background mode and selected object back
 * afterwards.
 */
#include "control/window/sheets/ruler_frames.h"

#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/win/system_settings.h"

namespace vlk {

namespace gfx = plat::gfx;
using gfx::Point;
using gfx::Rect;

namespace {

// The link picture's size and the arrow heads' length.
constexpr int32_t kLinkPictureSize = 15;
constexpr int32_t kArrowHead = 4;
// The sunken square of the link box.
constexpr Rect kLinkSquare{3, 3, 18, 18};

// One arrow with heads at both ends across the picture: horizontal, or vertical when `upDown`.
void ArrowPixels(Point at, bool upDown, std::vector<Rect>& out) {
    const int32_t middle = kLinkPictureSize / 2;
    // Swapping x and y here lets the same loops draw both directions.
    const auto pixel = [&](int32_t along, int32_t across) {
        const Point p = upDown ? Point{at.x + across, at.y + along} : Point{at.x + along, at.y + across};
        out.push_back({p.x, p.y, p.x + 1, p.y + 1});
    };
    for (int32_t along = 1; along < kLinkPictureSize - 1; ++along) pixel(along, middle);
    // Each step goes one pixel inward from a tip and one further to both sides: d = 1 to 3 gives
    // along 2 to 4 and 12 to 10, across 7 - d and 7 + d.
    for (int32_t d = 1; d < kArrowHead; ++d) {
        for (const int32_t across : {middle - d, middle + d}) {
            pixel(1 + d, across);
            pixel(kLinkPictureSize - 2 - d, across);
        }
    }
}

}  // namespace

// A corner is painted as the start of the next segment, so only the end of the whole path stays
// open. A repeated point is skipped, as it gives no direction to step back in.
void DrawPolyline(gfx::Device& device, std::initializer_list<Point> points, gfx::Colour colour) {
    const Point* previous = nullptr;
    for (const Point& point : points) {
        if (previous != nullptr && !(*previous == point)) {
            // The segment's last pixel is left out, as a pen's line leaves its end point.
            const Point last{point.x + (point.x < previous->x) - (point.x > previous->x),
                             point.y + (point.y < previous->y) - (point.y > previous->y)};
            FillLine(device, *previous, last, colour);
        }
        previous = &point;
    }
}

// The outline is what the second fill leaves uncovered; a rect up to two pixels wide or high comes
// out wholly in the outline colour.
void DrawOutlinedBox(gfx::Device& device, const Rect& rect, gfx::Colour fill, gfx::Colour outline) {
    if (rect.IsEmpty()) return;
    static_cast<void>(device.FillRect(rect, outline));
    const Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (!inner.IsEmpty()) static_cast<void>(device.FillRect(inner, fill));
}

void DrawButtonFrame(gfx::Device& device, const Rect& r, bool pressed, const RulerColours& colours) {
    DrawOutlinedBox(device, r, pressed ? colours.light : colours.face, colours.darkShadow);
    DrawPolyline(device, {{r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top}}, colours.shadow);
    // Starting at r.left + 3 leaves the pixel at r.left + 2 in the face colour, where the inner
    // light and dark lines meet.
    DrawPolyline(device, {{r.left + 3, r.bottom - 3}, {r.right - 3, r.bottom - 3}, {r.right - 3, r.top + 2}},
                 colours.shadow);
    DrawPolyline(device, {{r.left + 1, r.bottom - 3}, {r.left + 1, r.top + 1}, {r.right - 2, r.top + 1}},
                 colours.highlight);
    DrawPolyline(device, {{r.left + 2, r.bottom - 4}, {r.left + 2, r.top + 2}, {r.right - 3, r.top + 2}},
                 colours.highlight);
}

std::vector<Rect> LinkPicturePixels(int32_t linkState, Point at) {
    std::vector<Rect> pixels;
    // The bits are tested separately, so state 3 gives both arrows, with shared pixels such as the
    // centre listed twice.
    if ((linkState & link_state::kLeftRight) != 0) ArrowPixels(at, false, pixels);
    if ((linkState & link_state::kUpDown) != 0) ArrowPixels(at, true, pixels);
    return pixels;
}

void DrawLinkBox(gfx::Device& device, const Rect& r, int32_t linkState, const RulerColours& colours) {
    static_cast<void>(device.FillRect(r, colours.face));
    DrawPolyline(device, {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right, r.top}}, colours.shadow);
    // Stepping back diagonally from the end point lands on the start, so this paints one corner
    // pixel; the next call puts three black ones around it.
    DrawPolyline(device, {{r.right - 1, r.bottom - 1}, {r.right, r.bottom}}, colours.shadow);
    DrawPolyline(device, {{r.right - 2, r.bottom - 1}, {r.right - 2, r.bottom - 2}, {r.right, r.bottom - 2}},
                 gfx::kBlack);
    DrawPolyline(device, {{r.left + 1, r.bottom - 1}, {r.left + 1, r.top + 1}, {r.right, r.top + 1}}, colours.highlight);
    // The square and the two lines after it use fixed coordinates, so they do not move with r.
    DrawOutlinedBox(device, kLinkSquare, colours.face, colours.shadow);
    DrawPolyline(device, {{4, 16}, {4, 4}, {17, 4}}, colours.highlight);
    DrawPolyline(device, {{3, 18}, {18, 18}, {18, 2}}, colours.highlight);
    // The picture goes on last because its left tip, at x = 3 + 1 = 4, lies on the inner highlight
    // line.
    for (const Rect& pixel : LinkPicturePixels(linkState, {kLinkSquare.left, kLinkSquare.top})) {
        static_cast<void>(device.FillRect(pixel, gfx::kBlack));
    }
}

void DrawElementFrame(gfx::Device& device, const Rect& r, int32_t style, const RulerColours& colours) {
    if (style < 0 || style > 2) return;
    const gfx::Colour upper = style == 1 ? colours.highlight : colours.darkShadow;
    const gfx::Colour lower = style == 0 ? colours.highlight : colours.darkShadow;
    DrawPolyline(device, {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}}, upper);
    // Drawn second, so this colour takes the bottom-left corner; ending at r.left - 1 makes the
    // bottom row reach r.left.
    DrawPolyline(device, {{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left - 1, r.bottom - 1}}, lower);
}

void DrawElementText(gfx::Device& device, const Rect& rect, std::u16string_view text, const gfx::Font* font,
                     int32_t alignment) {
    if (text.empty() || rect.IsEmpty()) return;
    gfx::Font drawn = font != nullptr ? *font : gfx::Font{};
    drawn.textColour = plat::win::GetSysColor(plat::win::COLOR_BTNTEXT);
    uint32_t along = gfx::text_align::kTop;
    int32_t x = rect.left;
    // Bit 2 is tested first, so alignment 3 is right-aligned.
    if ((alignment & 2) != 0) {
        along = gfx::text_align::kRight;
        x = rect.right;
    } else if ((alignment & 1) != 0) {
        along = gfx::text_align::kCentre;
        x = rect.left + static_cast<int32_t>(rect.Width() / 2);
    }
    drawn.alignment = along | gfx::text_align::kMiddle;
    const gfx::ObjectHandle made = device.CreateFont(drawn);
    if (made == 0) return;
    const gfx::ObjectHandle previous = device.SelectObject(made);
    const bool transparent = device.Mode().backgroundTransparent;
    device.SetBackgroundTransparent(true);
    const Point at{x, rect.top + static_cast<int32_t>(rect.Height() / 2)};
    static_cast<void>(device.TextOut(at, 0, nullptr, gfx::TextRun{text, {}, {}, 0}));  // nothing to undo
    device.SetBackgroundTransparent(transparent);
    // The old object is selected again before the delete, since a GDI font must not be deleted
    // while selected.
    if (previous != 0) static_cast<void>(device.SelectObject(previous));
    static_cast<void>(device.DeleteObject(made));
}

}  // namespace vlk
