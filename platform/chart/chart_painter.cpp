#include "platform/chart/chart_painter.h"

#include <algorithm>

namespace plat::chart {
namespace {

constexpr char16_t kChartFace[] = u"標準ゴシック";
constexpr int32_t kSolidLineKind = 1;  // an extended pen of one solid line

}  // namespace

ChartPainter::ChartPainter(gfx::Device& device) : device_(device) {}

ChartPainter::~ChartPainter() {
    for (const gfx::ObjectHandle original : {originalPen_, originalBrush_, originalFont_, originalLinePen_}) {
        if (original != 0) static_cast<void>(device_.SelectObject(original));
    }
    for (const std::vector<Made>* made : {&pens_, &brushes_, &fonts_, &linePens_}) {
        for (const Made& one : *made) static_cast<void>(device_.DeleteObject(one.handle));
    }
    if (nullPen_ != 0) static_cast<void>(device_.DeleteObject(nullPen_));
}

void ChartPainter::Select(gfx::ObjectHandle handle, gfx::ObjectHandle& selected, gfx::ObjectHandle& original) {
    if (handle == 0) {
        Note(false);
        return;
    }
    if (handle == selected) return;
    const gfx::ObjectHandle previous = device_.SelectObject(handle);
    if (original == 0) original = previous;
    selected = handle;
}

void ChartPainter::UsePen(std::optional<gfx::Colour> colour, int32_t width) {
    if (!colour) {
        if (nullPen_ == 0) nullPen_ = device_.CreatePen(gfx::Pen{gfx::PenStyle::kNull, 0, gfx::kBlack});
        Select(nullPen_, pen_, originalPen_);
        return;
    }
    auto found = std::find_if(pens_.begin(), pens_.end(),
                              [&](const Made& made) { return made.colour == *colour && made.size == width; });
    if (found == pens_.end()) {
        const gfx::ObjectHandle handle = device_.CreatePen(gfx::Pen{gfx::PenStyle::kSolid, width, *colour});
        if (handle == 0) return Note(false);
        found = pens_.insert(pens_.end(), Made{handle, *colour, width, 0});
    }
    Select(found->handle, pen_, originalPen_);
}

void ChartPainter::UseBrush(gfx::Colour colour) {
    auto found = std::find_if(brushes_.begin(), brushes_.end(), [&](const Made& made) { return made.colour == colour; });
    if (found == brushes_.end()) {
        const gfx::ObjectHandle handle = device_.CreateBrush(gfx::Brush{false, colour, gfx::kBrushSolid});
        if (handle == 0) return Note(false);
        found = brushes_.insert(brushes_.end(), Made{handle, colour, 0, 0});
    }
    Select(found->handle, brush_, originalBrush_);
}

void ChartPainter::UseLinePen(gfx::Colour colour, int32_t width) {
    auto found = std::find_if(linePens_.begin(), linePens_.end(),
                              [&](const Made& made) { return made.colour == colour && made.size == width; });
    if (found == linePens_.end()) {
        gfx::ExtPen pen;
        pen.kind = kSolidLineKind;
        pen.width = width;
        pen.colour = colour;
        const gfx::ObjectHandle handle = device_.CreateExtPen(pen);
        if (handle == 0) return Note(false);
        found = linePens_.insert(linePens_.end(), Made{handle, colour, width, 0});
    }
    Select(found->handle, linePen_, originalLinePen_);
}

void ChartPainter::UseFont(int32_t height, uint32_t alignment, gfx::Colour colour) {
    auto found = std::find_if(fonts_.begin(), fonts_.end(), [&](const Made& made) {
        return made.colour == colour && made.size == height && made.alignment == alignment;
    });
    if (found == fonts_.end()) {
        gfx::Font font;
        font.face = kChartFace;
        font.height = height;
        font.alignment = alignment;
        font.textColour = colour;
        const gfx::ObjectHandle handle = device_.CreateFont(font);
        if (handle == 0) return Note(false);
        found = fonts_.insert(fonts_.end(), Made{handle, colour, height, alignment});
    }
    Select(found->handle, font_, originalFont_);
}

void ChartPainter::FillRect(const gfx::Rect& rect, gfx::Colour fill, std::optional<gfx::Colour> outline) {
    if (rect.IsEmpty()) return;
    UsePen(outline, 0);
    UseBrush(fill);
    Note(device_.DrawRectangle(rect));
}

void ChartPainter::FillPolygon(std::span<const gfx::Point> points, gfx::Colour fill, std::optional<gfx::Colour> outline) {
    if (points.size() < 3) return;
    UsePen(outline, 0);
    UseBrush(fill);
    Note(device_.DrawPolygon(points));
}

void ChartPainter::FillEllipse(const gfx::Rect& rect, gfx::Colour fill, std::optional<gfx::Colour> outline) {
    if (rect.IsEmpty()) return;
    UsePen(outline, 0);
    UseBrush(fill);
    Note(device_.DrawEllipse(rect));
}

void ChartPainter::Polyline(std::span<const gfx::Point> points, gfx::Colour colour, int32_t width) {
    if (points.size() < 2) return;
    UseLinePen(colour, width);
    Note(device_.DrawExtPenCurveList(points, gfx::Device::kCurveListPolyline));
}

void ChartPainter::Text(gfx::Point at, std::u16string_view text, int32_t height, uint32_t alignment, gfx::Colour colour) {
    if (text.empty() || height <= 0) return;
    UseFont(height, alignment, colour);
    Note(device_.TextOut(at, 0, nullptr, gfx::TextRun{text, {}, {}, 0}));
}

}  // namespace plat::chart
