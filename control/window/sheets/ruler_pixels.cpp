/*
 * Describes the ruler's digits, markers and comment marks as lists of small pixel rectangles, and
 * puts such lists on the screen. The functions that build the lists draw nothing, so one list can
 * be filled in a colour through FillRects or inverted in place through InvertWindowPixels.
 * Vertical rulers reuse the horizontal shapes: digits are turned pixel by pixel, markers by
 * exchanging x and y. Right and bottom edges are exclusive throughout.
 */
#include "control/window/sheets/ruler_pixels.h"

#include <algorithm>
#include <array>
#include <memory>

#include "control/window/sheets/ruler_markers.h"
#include "platform/gfx/device.h"
#include "platform/win/system_settings.h"
#include "platform/win/window_dc.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

// Digits 0-9, six rows of four pixels each (bit 3 the leftmost pixel).
constexpr std::array<std::array<uint8_t, kDigitHeight>, 10> kDigitRows{{
    {0x6, 0x9, 0x9, 0x9, 0x9, 0x6},  // 0
    {0x2, 0x6, 0x2, 0x2, 0x2, 0x7},  // 1
    {0x6, 0x9, 0x1, 0x2, 0x4, 0xF},  // 2
    {0xE, 0x1, 0x6, 0x1, 0x1, 0xE},  // 3
    {0x2, 0x6, 0xA, 0xF, 0x2, 0x2},  // 4
    {0xF, 0x8, 0xE, 0x1, 0x1, 0xE},  // 5
    {0x6, 0x8, 0xE, 0x9, 0x9, 0x6},  // 6
    {0xF, 0x1, 0x2, 0x2, 0x4, 0x4},  // 7
    {0x6, 0x9, 0x6, 0x9, 0x9, 0x6},  // 8
    {0x6, 0x9, 0x9, 0x7, 0x1, 0x6},  // 9
}};

// Rows of a triangle inside a rectangle: the tip row one or two pixels wide, each row two
// wider, pointing up (toward `top`) or down.
void TriangleRows(const plat::gfx::Rect& box, int32_t rows, bool pointsUp, std::vector<plat::gfx::Rect>& out) {
    // In a box 11 wide starting at 0, mid is 5: the tip row covers pixel 5 alone and row 5 covers
    // 0 to 10. Later rows are cut to the box's sides. The rows are not cut at its bottom, so the
    // caller must pass no more than fit.
    const int32_t mid = box.left + static_cast<int32_t>(box.Width() / 2);
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t y = pointsUp ? box.top + row : box.top + rows - 1 - row;
        out.push_back({std::max(mid - row, box.left), y, std::min(mid + row + 1, box.right), y + 1});
    }
}

// The picture on a horizontal ruler; a vertical ruler's is the same with x and y exchanged.
std::vector<plat::gfx::Rect> UprightMarkerPixels(int32_t kind, const plat::gfx::Rect& r) {
    std::vector<plat::gfx::Rect> rows;
    const int32_t height = static_cast<int32_t>(r.Height());
    switch (kind) {
        case ruler_marker::kLowerStart:
        case ruler_marker::kLowerEnd:
            // A house: the roof's tip at the top, then a box.
            TriangleRows(r, height / 2 + 1, true, rows);
            // For a marker 10 high the roof takes rows 0 to 5 and this box rows 6 to 9, so the two
            // parts meet without sharing a pixel.
            rows.push_back({r.left, r.top + height / 2 + 1, r.right, r.bottom});
            break;
        case ruler_marker::kUpperStart:
        case ruler_marker::kUpperEnd: TriangleRows(r, height, false, rows); break;
        case ruler_marker::kTab:
            rows.push_back({r.left, r.top, r.left + 1, r.bottom});
            rows.push_back({r.left, r.bottom - 1, r.right, r.bottom});
            break;
        case ruler_marker::kColumn: rows.push_back(r); break;
        // Other kinds, the area's start and end among them, have no picture here and give an empty
        // list.
        default: break;
    }
    return rows;
}

}  // namespace

RulerColours SystemRulerColours() {
    // The colours are matched to the result's fields by order alone: face, light, highlight,
    // shadow, dark shadow. They are read anew on each call, so a changed system scheme shows at
    // the next one.
    return {plat::win::GetSysColor(plat::win::COLOR_3DFACE), plat::win::GetSysColor(plat::win::COLOR_3DLIGHT),
            plat::win::GetSysColor(plat::win::COLOR_3DHILIGHT), plat::win::GetSysColor(plat::win::COLOR_3DSHADOW),
            plat::win::GetSysColor(plat::win::COLOR_3DDKSHADOW)};
}

void FillRects(plat::gfx::Device& device, const std::vector<plat::gfx::Rect>& rects, plat::gfx::Colour colour) {
    // The result of each fill is dropped on purpose, so one failed rectangle does not stop the
    // rest.
    for (const plat::gfx::Rect& rect : rects) static_cast<void>(device.FillRect(rect, colour));
}

void FillLine(plat::gfx::Device& device, plat::gfx::Point from, plat::gfx::Point to, plat::gfx::Colour colour) {
    // Both end points are painted and may come in either order: from x = 8 to x = 2 on one row
    // fills seven pixels. The lines must be level or upright, as a slanting pair would fill its
    // whole bounding box.
    const plat::gfx::Rect rect{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                               std::max(from.y, to.y) + 1};
    static_cast<void>(device.FillRect(rect, colour));
}

std::vector<plat::gfx::Rect> DigitPixels(int32_t digit, plat::gfx::Point at, bool turned) {
    std::vector<plat::gfx::Rect> pixels;
    if (digit < 0 || digit > 9) return pixels;
    for (int32_t row = 0; row < kDigitHeight; ++row) {
        for (int32_t column = 0; column < kDigitWidth; ++column) {
            // The mask starts at bit 3 for the leftmost column and moves one bit to the right per
            // column; clear bits add no rectangle.
            if ((kDigitRows[static_cast<size_t>(digit)][static_cast<size_t>(row)] & (0x8 >> column)) == 0) continue;
            // Turned a quarter: rows run right to left, columns downward.
            const int32_t x = turned ? at.x + kDigitHeight - 1 - row : at.x + column;
            const int32_t y = turned ? at.y + column : at.y + row;
            pixels.push_back({x, y, x + 1, y + 1});
        }
    }
    return pixels;
}

std::vector<plat::gfx::Rect> LabelPixels(int64_t value, int32_t tick, int32_t across, bool vertical) {
    constexpr int64_t kMaxLabel = 1000;
    constexpr int32_t kUprightStart[3] = {-2, 0, 3};
    constexpr int32_t kTurnedStart[3] = {-2, -4, -7};
    std::vector<plat::gfx::Rect> pixels;
    // The limit to three digits also keeps digits - 1 within the two start tables. A value out of
    // range gives no pixels, not a shortened number.
    if (value < 0 || value >= kMaxLabel) return pixels;
    const int32_t digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    int32_t along = tick + (vertical ? kTurnedStart[digits - 1] : kUprightStart[digits - 1]);
    // Digits are taken from the low end, so on a horizontal ruler the units are placed first and
    // each further digit one step to the left. For 125 that is 5, 2, 1. The test for the end comes
    // after the drawing, so a value of 0 still shows its one digit.
    for (int64_t rest = value;; rest /= 10) {
        const plat::gfx::Point at = vertical ? plat::gfx::Point{across, along} : plat::gfx::Point{along, across};
        const std::vector<plat::gfx::Rect> digit = DigitPixels(static_cast<int32_t>(rest % 10), at, vertical);
        pixels.insert(pixels.end(), digit.begin(), digit.end());
        if (rest < 10) break;
        along += vertical ? kDigitStep : -kDigitStep;
    }
    return pixels;
}

std::vector<plat::gfx::Rect> MarkerPixels(int32_t kind, const plat::gfx::Rect& rect, bool vertical) {
    if (!vertical) return UprightMarkerPixels(kind, rect);
    // Exchanging x and y is its own inverse: the rectangle is laid down, drawn as on a horizontal
    // ruler, and each row is exchanged back. A vertical marker 10 wide and 11 high is thus drawn
    // as 11 wide and 10 high, and its upward tip ends up pointing left.
    const plat::gfx::Rect turned{rect.top, rect.left, rect.bottom, rect.right};
    std::vector<plat::gfx::Rect> rows = UprightMarkerPixels(kind, turned);
    for (plat::gfx::Rect& r : rows) r = {r.top, r.left, r.bottom, r.right};
    return rows;
}

std::vector<plat::gfx::Rect> CommentMarkPixels(const plat::gfx::Rect& rect) {
    constexpr int32_t kWidth = 7;
    constexpr int32_t kHeight = 11;
    const int32_t lineHeight = static_cast<int32_t>(std::max<int64_t>(rect.Height(), 0));
    const int32_t height = std::min(kHeight, lineHeight);
    const int32_t width = lineHeight < kHeight ? std::min(kWidth, height) : kWidth;
    if (height < 3 || width < 3) return {};
    const int32_t left = rect.left + (static_cast<int32_t>(rect.Width()) - width) / 2;
    const int32_t top = rect.top + (lineHeight - height) / 2;
    // A note: its outline, with a line of writing inside.
    const int32_t right = left + width;
    const int32_t bottom = top + height;
    std::vector<plat::gfx::Rect> pixels{{left, top, right, top + 1},
                                        {left, bottom - 1, right, bottom},
                                        {left, top, left + 1, bottom},
                                        {right - 1, top, right, bottom}};
    // The writing keeps one free pixel from each side of the outline: at full size it is 3 pixels
    // long, on row 5. Smaller marks stay empty.
    if (height >= 7 && width >= 5) pixels.push_back({left + 2, top + height / 2, right - 2, top + height / 2 + 1});
    return pixels;
}

// Inverting the same rectangles again brings the old pixels back, provided nothing was painted
// there in between. A pixel covered by two rectangles of one list flips twice and so stays
// unchanged.
void InvertWindowPixels(plat::win::WindowHandle window, const std::vector<plat::gfx::Rect>& rects) {
    const std::unique_ptr<plat::win::WindowDC> dc = plat::win::WindowDC::Get(window);
    const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(window);
    if (dc == nullptr || !client) return;
    const plat::gfx::SurfaceView view = dc->GetSurface();
    if (view.surface == nullptr) return;
    // Comes before the direct access to the rows, so that drawing still pending lands first and is
    // not painted over the inverted pixels.
    view.surface->Flush();
    for (const plat::gfx::Rect& rect : rects) {
        const plat::gfx::Rect cut = rect.Intersect(*client);
        for (int32_t y = cut.top; y < cut.bottom; ++y) {
            // Rectangles are in client coordinates and the offset moves them into the surface's.
            // The bounds are tested after that shift, before a row is fetched or a pixel is
            // touched, since the client area may reach beyond what the surface shows.
            const int64_t sy = int64_t{y} + view.offset.y;
            if (sy < view.bounds.top || sy >= view.bounds.bottom) continue;
            uint32_t* row = view.surface->Row(static_cast<int32_t>(sy));
            for (int32_t x = cut.left; x < cut.right; ++x) {
                const int64_t sx = int64_t{x} + view.offset.x;
                // Flips the three colour bytes and leaves the top byte of the pixel as it is.
                if (sx >= view.bounds.left && sx < view.bounds.right) row[sx] ^= 0xFFFFFF;
            }
        }
    }
    // The pixels were changed behind the device's back, so the surface has to be told that its
    // contents are new.
    view.surface->MarkDirty();
}

}  // namespace vlk
