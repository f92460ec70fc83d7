#include "platform/modules/figures/figure_paint.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/gdi_objects.h"
#include "platform/modules/figures/figure_library.h"
#include "platform/modules/figures/figure_pages.h"
#include "platform/modules/figures/figure_style.h"

namespace plat {

namespace {

// A library position as a document position, held to 32 bits.
int32_t ToDocument(int32_t library) {
    const int64_t document = (int64_t{library} + 16384) * 5 / 2;
    return static_cast<int32_t>(std::clamp<int64_t>(document, INT32_MIN, INT32_MAX - 1));
}

// Selects `handle` for the scope and deletes it afterwards.
class SelectedObject {
public:
    SelectedObject(gfx::Device& device, gfx::ObjectHandle handle)
        : device_(device), handle_(handle), previous_(handle != 0 ? device.SelectObject(handle) : 0) {}
    ~SelectedObject() {
        if (previous_ != 0) static_cast<void>(device_.SelectObject(previous_));
        if (handle_ != 0) static_cast<void>(device_.DeleteObject(handle_));
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    bool Ok() const { return previous_ != 0; }

private:
    gfx::Device& device_;
    gfx::ObjectHandle handle_;
    gfx::ObjectHandle previous_;
};

// Document units (hundredths of a millimetre) of a length in millimetres, held to 32 bits.
int32_t DocumentUnitsOfMillimetres(double millimetres) {
    return static_cast<int32_t>(std::clamp(std::round(millimetres * 100.0), 0.0, 2000000.0));
}

// The two strokes of an arrow head at `tip`, pointing away from `from`: 30 degrees either side,
// `length` document units long.
bool DrawArrowHead(gfx::Device& device, gfx::Point tip, gfx::Point from, int32_t length) {
    const double angle = std::atan2(static_cast<double>(from.y) - tip.y, static_cast<double>(from.x) - tip.x);
    constexpr double kSpread = 0.5235987755982988;  // 30 degrees
    bool ok = true;
    for (const double side : {angle - kSpread, angle + kSpread}) {
        const gfx::Point end{tip.x + static_cast<int32_t>(std::lround(length * std::cos(side))),
                             tip.y + static_cast<int32_t>(std::lround(length * std::sin(side)))};
        ok = device.DrawLine(tip, end) && ok;
    }
    return ok;
}

// A line with the heads its style asks for: side 1 at its end, 2 at its start, 3 at both.
bool DrawStyledLine(gfx::Device& device, gfx::Point start, gfx::Point end, const FigureStyle& style) {
    if (!device.DrawLine(start, end)) return false;
    if (style.Value(u"HeadStyle") == 0) return true;
    const auto side = static_cast<int32_t>(style.Value(u"ArrowSide"));
    const int32_t length = std::max(DocumentUnitsOfMillimetres(style.Value(u"HeadLength")), 1);
    bool ok = true;
    if (side == 1 || side == 3) ok = DrawArrowHead(device, end, start, length) && ok;
    if (side == 2 || side == 3) ok = DrawArrowHead(device, start, end, length) && ok;
    return ok;
}

}  // namespace

bool PaintFigure(gfx::Device& device, std::span<const uint8_t> figure) {
    const FigureRegion region = ReadFigureRegion(figure);
    // The region is inclusive; the rectangle's right and bottom are not.
    const gfx::Rect box = gfx::Rect{ToDocument(region.left), ToDocument(region.top), ToDocument(region.right) + 1,
                                    ToDocument(region.bottom) + 1}
                              .Normalised();
    const FigureStyle style = ReadFigureStyle(figure);
    const auto ink = static_cast<gfx::Colour>(static_cast<int64_t>(style.Value(u"Color")) & 0xFFFFFF);
    const SelectedObject pen(device, device.CreatePen(gfx::Pen{gfx::PenStyle::kSolid,
                                                               DocumentUnitsOfMillimetres(style.Value(u"Weight")), ink}));
    // A fill of any kind is painted in the pattern's colour; without one the figure is hollow.
    const bool filled = style.Value(u"InteriorType") != 0;
    const auto fill = static_cast<gfx::Colour>(static_cast<int64_t>(style.values[*FindFigureStyleField(
                                                   FigureStylePart::kPattern, u"Color")]) & 0xFFFFFF);
    const SelectedObject brush(device, device.CreateBrush(gfx::Brush{!filled, fill, gfx::kBrushSolid}));
    if (!pen.Ok() || !brush.Ok()) return false;
    switch (FigureType(figure)) {
    case kFigureTypeLine: return DrawStyledLine(device, {box.left, box.top}, {box.right - 1, box.bottom - 1}, style);
    case kFigureTypeEllipse: return device.DrawEllipse(box);
    default: return device.DrawRectangle(box);
    }
}

}  // namespace plat
