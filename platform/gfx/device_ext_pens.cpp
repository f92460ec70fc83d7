// Extended pens on a device: each kind's lines (ext_pen_styles.h) side by side within the pen's
// band, along lines, polylines, Bezier curves and the four sides of ruled rectangles with their
// corner joins. Geometry is worked out in device pixels after the mapping. A trace device also
// logs each call with its logical coordinates and pens.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gfx/device.h"
#include "platform/gfx/ext_pen_styles.h"
#include "platform/gfx/real_point.h"

namespace plat::gfx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The most points a curve list is flattened into, whatever its number of curves.
constexpr size_t kMaxFlattenedPoints = size_t{1} << 20;
constexpr int kMaxStepsPerCurve = 64;

// One line of a pen's pattern: its distance from the pen's centre line (positive to the left
// of the direction of travel, which is outward on a clockwise ring) and its thickness.
struct PatternLine {
    double offset = 0;
    int32_t thickness = 1;
};

std::vector<PatternLine> PatternLines(int32_t lines, int32_t band) {
    std::vector<PatternLine> out;
    if (lines <= 0) return out;
    if (lines == 1) return {{0, band}};
    const int32_t part = std::max(1, band / (2 * lines - 1));
    for (int32_t i = 0; i < lines; ++i) out.push_back({double{1.0} * (2 * i - (lines - 1)) * part, part});
    return out;
}

// The left normal of a step (zero for a step of no length).
RealPoint NormalOf(RealPoint from, RealPoint to) {
    const RealPoint d = to - from;
    const double length = Length(d);
    return length > 0 ? RealPoint{d.y / length, -d.x / length} : RealPoint{};
}

// The path moved sideways by offset; inner points on the bisector of their two steps.
std::vector<Point> Offset(const std::vector<RealPoint>& path, double offset) {
    std::vector<Point> out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        RealPoint n = i + 1 < path.size() ? NormalOf(path[i], path[i + 1]) : NormalOf(path[i - 1], path[i]);
        if (i > 0 && i + 1 < path.size()) {
            const RealPoint before = NormalOf(path[i - 1], path[i]);
            const RealPoint sum = before + n;
            const double dot = before.x * n.x + before.y * n.y;
            // Mitred within reason: a sharp turn keeps the bisector at twice the offset at most.
            const double scale = 1 + dot > 0.5 ? 2 / (1 + dot) : 4;
            n = sum * (scale / 2);
        }
        out.push_back(RoundedPoint(path[i] + n * offset));
    }
    return out;
}

// The points of a quarter arc around centre from the direction a (unit) to b, radius r.
std::vector<RealPoint> Arc(RealPoint centre, RealPoint a, RealPoint b, double r) {
    const double from = std::atan2(a.y, a.x);
    double sweep = std::atan2(b.y, b.x) - from;
    while (sweep > kPi) sweep -= 2 * kPi;
    while (sweep < -kPi) sweep += 2 * kPi;
    const int steps = std::clamp(static_cast<int>(std::abs(r) / 2), 4, 32);
    std::vector<RealPoint> out;
    for (int i = 0; i <= steps; ++i) {
        const double angle = from + sweep * i / steps;
        out.push_back(centre + RealPoint{std::cos(angle), std::sin(angle)} * r);
    }
    return out;
}

std::string PenText(const ExtPen& pen) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%06x/%d/%d", pen.kind, pen.width, pen.colour, pen.startJoin, pen.endJoin);
    return buffer;
}

}  // namespace

int32_t Device::ExtPenBand(const ExtPen& pen) const {
    const int32_t lines = ExtPenStyleOf(pen.kind).lines;
    return std::max(StrokeWidth(pen.width), 2 * lines - 1);
}

void Device::EmitExtPenStroke(std::vector<Point> points, PenStyle dashes, int32_t thickness, Colour colour) {
    if (points.size() < 2) return;
    Paint paint = MakePaint(false, false);
    paint.stroke = Stroke{dashes, std::clamp(thickness, 1, kMaxStrokeWidth), DeviceColour(colour)};
    const Shape::Kind kind = points.size() == 2 ? Shape::Kind::kLine : Shape::Kind::kPolyline;
    (void)Emit(Shape{kind, std::move(points), {}, nullptr}, paint);
}

void Device::StrokeExtPenPath(const std::vector<Point>& path, const ExtPen& pen) {
    if (path.size() < 2) return;
    const ExtPenStyle style = ExtPenStyleOf(pen.kind);
    std::vector<RealPoint> points;
    points.reserve(path.size());
    for (const Point& p : path) points.push_back(ToReal(p));
    for (const PatternLine& line : PatternLines(style.lines, ExtPenBand(pen)))
        EmitExtPenStroke(Offset(points, line.offset), style.dashes, line.thickness, pen.colour);
}

bool Device::DrawExtPenLine(Point from, Point to) {
    const ExtPen& pen = SelectedExtPen();
    if (kind_ == DeviceKind::kTrace) {
        Note([&] {
            return "extpen line " + std::to_string(from.x) + "," + std::to_string(from.y) + " " +
                   std::to_string(to.x) + "," + std::to_string(to.y) + " pen=" + PenText(pen);
        });
    }
    const auto a = ToDevice(from);
    const auto b = ToDevice(to);
    if (!a || !b) return false;
    StrokeExtPenPath({*a, *b}, pen);
    return true;
}

bool Device::DrawExtPenCurveList(std::span<const Point> points, int32_t mode) {
    if (points.size() < 2 || points.size() > kMaxSurfacePixels) return false;
    if (mode != kCurveListPolyline && (mode != kCurveListBezier || (points.size() - 1) % 3 != 0)) return false;
    std::vector<Point> device;
    device.reserve(points.size());
    for (const Point& p : points) {
        const auto d = ToDevice(p);
        if (!d) return false;
        device.push_back(*d);
    }
    const ExtPen& pen = SelectedExtPen();
    if (kind_ == DeviceKind::kTrace) {
        Note([&] {
            std::string note = "extpen curves mode=" + std::to_string(mode);
            for (const Point& p : points) note += " " + std::to_string(p.x) + "," + std::to_string(p.y);
            return note + " pen=" + PenText(pen);
        });
    }
    if (mode == kCurveListPolyline) {
        StrokeExtPenPath(device, pen);
        return true;
    }
    const size_t curves = (device.size() - 1) / 3;
    const int maxSteps = static_cast<int>(std::clamp<size_t>(kMaxFlattenedPoints / curves, 1, kMaxStepsPerCurve));
    std::vector<Point> flat{device[0]};
    for (size_t i = 1; i + 2 < device.size(); i += 3) {
        const RealPoint p0 = ToReal(device[i - 1]), p1 = ToReal(device[i]), p2 = ToReal(device[i + 1]), p3 = ToReal(device[i + 2]);
        const double reach = Length(p1 - p0) + Length(p2 - p1) + Length(p3 - p2);
        const int steps = static_cast<int>(std::clamp(reach / 4, 1.0, double{1.0} * maxSteps));
        for (int s = 1; s <= steps; ++s) {
            const double t = double{1.0} * s / steps, u = 1 - t;
            flat.push_back(RoundedPoint(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t)));
        }
    }
    StrokeExtPenPath(flat, pen);
    return true;
}

bool Device::DrawRuledRect(const Rect& rect, const std::array<ObjectHandle, 4>& sidePens, int32_t kind) {
    std::array<const ExtPen*, 4> pens{};
    for (size_t i = 0; i < 4; ++i) {
        const GraphicsObject* object = objects_.Find(sidePens[i]);
        pens[i] = object ? std::get_if<ExtPen>(object) : nullptr;
        if (!pens[i]) return false;
    }
    if (kind != kRuledRectRing && kind != kRuledRectSegment) return false;
    if (kind_ == DeviceKind::kTrace) {
        Note([&] {
            return "ruledrect " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                   std::to_string(rect.right) + "," + std::to_string(rect.bottom) + " kind=" + std::to_string(kind) +
                   " pens=" + PenText(*pens[0]) + " " + PenText(*pens[1]) + " " + PenText(*pens[2]) + " " +
                   PenText(*pens[3]);
        });
    }
    const auto a = ToDevice({rect.left, rect.top});
    const auto b = ToDevice({rect.right, rect.bottom});
    if (!a || !b) return false;
    const Rect r = Rect{a->x, a->y, b->x, b->y}.Normalised();
    // Corners clockwise from top-left; side i runs from corner i to corner i + 1.
    const std::array<RealPoint, 4> corners = {ToReal({r.left, r.top}), ToReal({r.right, r.top}),
                                              ToReal({r.right, r.bottom}), ToReal({r.left, r.bottom})};
    // Each side's direction holds even when it has no length, for its corners.
    const std::array<RealPoint, 4> along = {RealPoint{1, 0}, RealPoint{0, 1}, RealPoint{-1, 0}, RealPoint{0, -1}};
    std::array<double, 4> length{};
    for (size_t i = 0; i < 4; ++i) length[i] = Length(corners[(i + 1) % 4] - corners[i]);
    const auto draws = [&](size_t i) { return ExtPenStyleOf(pens[i]->kind).lines > 0; };
    const double radiusLimit = std::min(double{1.0} * r.Width(), double{1.0} * r.Height());
    for (size_t i = 0; i < 4; ++i) {
        if (!draws(i) || (kind == kRuledRectSegment && length[i] == 0)) continue;
        const ExtPen& pen = *pens[i];
        const ExtPenStyle style = ExtPenStyleOf(pen.kind);
        const size_t previous = (i + 3) % 4, next = (i + 1) % 4;
        const bool roundStart = pen.startJoin == kJoinDouble && !draws(previous);
        const bool roundEnd = pen.endJoin == kJoinDouble && !draws(next);
        const double radius =
            roundStart && roundEnd ? std::min(radiusLimit, length[i] / 2) : std::min(radiusLimit, length[i]);
        const Colour startColour = pen.startLink.value_or(pen.colour), endColour = pen.endLink.value_or(pen.colour);
        const RealPoint n{along[i].y, -along[i].x};
        for (const PatternLine& line : PatternLines(style.lines, ExtPenBand(pen))) {
            // How far the line runs on past a corner (negative: stops short of it).
            const auto runOn = [&](int32_t join, size_t neighbour) {
                if (join == kJoinSingle && draws(neighbour)) return ExtPenBand(*pens[neighbour]) / 2.0;
                if (join == kJoinDouble && draws(neighbour)) return line.offset;
                return 0.0;
            };
            const RealPoint start = corners[i] + n * line.offset + along[i] * (roundStart ? radius : 0.0);
            const RealPoint end = corners[next] + n * line.offset - along[i] * (roundEnd ? radius : 0.0);
            const double startRun = roundStart ? 0 : runOn(pen.startJoin, previous);
            const double endRun = roundEnd ? 0 : runOn(pen.endJoin, next);
            const auto stroke = [&](std::vector<RealPoint> path, Colour colour) {
                std::vector<Point> points;
                for (const RealPoint& v : path) points.push_back(RoundedPoint(v));
                EmitExtPenStroke(std::move(points), style.dashes, line.thickness, colour);
            };
            // The straight part in the pen's colour, the parts inside the corners in the links'.
            const RealPoint mainStart = startRun > 0 ? start : start - along[i] * startRun;
            const RealPoint mainEnd = endRun > 0 ? end : end + along[i] * endRun;
            if (Length(mainEnd - mainStart) > 0 || length[i] == 0) stroke({mainStart, mainEnd}, pen.colour);
            if (startRun > 0) stroke({start - along[i] * startRun, start}, startColour);
            if (endRun > 0) stroke({end, end + along[i] * endRun}, endColour);
            if (roundStart && radius > 0) {
                const RealPoint centre = corners[i] + along[i] * radius - along[previous] * radius;
                stroke(Arc(centre, along[i] * -1, along[previous], std::max(0.0, radius + line.offset)), startColour);
            }
            if (roundEnd && radius > 0) {
                const RealPoint centre = corners[next] - along[i] * radius + along[next] * radius;
                stroke(Arc(centre, along[next] * -1, along[i], std::max(0.0, radius + line.offset)), endColour);
            }
        }
    }
    return true;
}

}  // namespace plat::gfx
