/*
 * Draws a chart's shapes and texts on a device, and along the way can test them against a probe
 * point or gather the box around one chosen element. A drawing call picks its pen, brush or font
 * from a cache, draws, and then passes its box to Cover; shapes and marked areas are also tested
 * against the probe. Both results belong to the element in mark_, so the mark must be set before
 * its parts are drawn. Device objects live as long as the painter, whose destructor puts the
 * device's own back.
 */
#include "platform/chart/chart_painter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/chart/text_orientation.h"
#include "platform/util/saturate.h"
#include "platform/util/utf16_string.h"

namespace plat::chart {
namespace {

constexpr char16_t kChartFace[] = u"標準ゴシック";
constexpr int32_t kSolidLineKind = 1;  // an extended pen of one solid line

// How near a line a point counts as on it, in logical units beyond its half width.
constexpr int64_t kLineReach = 3;

// Right and bottom lie outside, so two bars that share an edge never both hold the same point.
bool InRect(const gfx::Rect& rect, gfx::Point at) {
    return at.x >= rect.left && at.x < rect.right && at.y >= rect.top && at.y < rect.bottom;
}

// Even-odd rule, in 64-bit products: points far out of range cannot overflow.
bool InPolygon(std::span<const gfx::Point> points, gfx::Point at) {
    bool inside = false;
    // j trails i by one, and starting it at the last point closes the outline. With no points the
    // loop does not run.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const gfx::Point& a = points[i];
        const gfx::Point& b = points[j];
        // Keeps only edges with one end above the point's row and one not. A corner exactly on the
        // row is thus not counted for both its edges, and level edges drop out, so run below is
        // never zero.
        if ((a.y > at.y) == (b.y > at.y)) continue;
        const int64_t cross = (int64_t{b.x} - a.x) * (int64_t{at.y} - a.y);
        // The comparison turns round when run is negative, as multiplying by it would. For an edge
        // from (0,0) to (10,10) and the point (2,5), cross is 50 and 2 * 10 = 20 is less, so the
        // edge lies to the right and flips the answer.
        const int64_t run = int64_t{b.y} - a.y;
        // at.x < a.x + cross / run, without the division
        if (run > 0 ? (int64_t{at.x} - a.x) * run < cross : (int64_t{at.x} - a.x) * run > cross) inside = !inside;
    }
    return inside;
}

// The rectangle must have a width and a height, since both halves are divisors; FillEllipse turns
// empty ones away first. In a box 100 by 50 at the origin, the point (50,0) gives dx 0 and dy -1,
// a sum of exactly 1, which counts as inside.
bool InEllipse(const gfx::Rect& rect, gfx::Point at) {
    const double rx = static_cast<double>(rect.right - rect.left) / 2;
    const double ry = static_cast<double>(rect.bottom - rect.top) / 2;
    const double dx = (at.x - (rect.left + rx)) / rx;
    const double dy = (at.y - (rect.top + ry)) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool NearSegment(gfx::Point a, gfx::Point b, gfx::Point at, int64_t reach) {
    const double ax = b.x - a.x, ay = b.y - a.y;
    const double px = at.x - a.x, py = at.y - a.y;
    const double length = ax * ax + ay * ay;
    // The clamp holds the nearest place on the line between its two ends; a segment of no length
    // uses its first point. From (0,0) to (10,0) with the point (13,0), t goes from 1.3 to 1, the
    // distance is 3, and a reach of 3 still counts.
    const double t = length > 0 ? std::clamp((px * ax + py * ay) / length, 0.0, 1.0) : 0.0;
    const double dx = px - t * ax, dy = py - t * ay;
    return dx * dx + dy * dy <= static_cast<double>(reach * reach);
}

// Needs at least one point. Right and bottom go one past the outermost point, so a level or
// upright line still has a box that Cover does not skip as empty.
gfx::Rect BoundsOf(std::span<const gfx::Point> points) {
    gfx::Rect box{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (const gfx::Point& point : points) {
        box.left = std::min(box.left, point.x);
        box.top = std::min(box.top, point.y);
        box.right = std::max(box.right, point.x + 1);
        box.bottom = std::max(box.bottom, point.y + 1);
    }
    return box;
}

// Whether what is drawn as `mark` is the gathered element: the same part of the same series
// (any point of it), or the same other element.
bool SamePart(const ChartElement& mark, const ChartElement& gathered) {
    return mark.kind == gathered.kind && mark.index == gathered.index && mark.part == gathered.part;
}

// The length of the text at a unit's width, as far as a box can take it.
int64_t LengthOf(size_t units, int32_t height) {
    // An estimate, not a measurement: each unit is taken as wide as the text is high, so 5 units
    // at height 20 give 100.
    return std::min<int64_t>(static_cast<int64_t>(units) * height, int64_t{1} << 24);
}

// The left of a box `width` wide that the point starts, centres or ends by the bits along the line.
int64_t LeftOf(int32_t x, int64_t width, uint32_t along) {
    // With x 100 and width 40 the left is 80 when centred, 60 when right-aligned and 100
    // otherwise.
    return along == gfx::text_align::kCentre ? x - width / 2 : along == gfx::text_align::kRight ? x - width : x;
}

// The text's characters, a surrogate pair one character.
std::vector<std::u16string_view> Characters(std::u16string_view text) {
    std::vector<std::u16string_view> characters;
    for (size_t i = 0; i < text.size();) {
        // Half of a pair standing alone counts as one character. The views point into the caller's
        // text, which must outlive them.
        const bool pair = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        const size_t length = pair ? 2 : 1;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

}  // namespace

// The box grows from the point according to the alignment: with the point at y 100 and height 20,
// the top is 90 for the middle, 80 for the bottom or baseline and 100 for the top. Sums are made
// in 64 bits and saturated, so a far-off point cannot wrap round.
gfx::Rect TextBox(gfx::Point at, size_t units, int32_t height, uint32_t alignment) {
    const int64_t width = LengthOf(units, height);
    const int64_t left = LeftOf(at.x, width, alignment & gfx::text_align::kAlongMask);
    int64_t top = at.y;
    if ((alignment & gfx::text_align::kMiddle) != 0) {
        top = at.y - height / 2;
    } else if ((alignment & gfx::text_align::kAcrossMask) != 0) {
        top = int64_t{at.y} - height;  // the bottom or the baseline
    }
    return {SaturateInt32(left), SaturateInt32(top), SaturateInt32(left + width), SaturateInt32(top + height)};
}

gfx::Rect OrientedTextBox(gfx::Point at, std::u16string_view text, int32_t height, uint32_t alignment, int32_t orientation) {
    const uint32_t along = alignment & gfx::text_align::kAlongMask;
    // An unknown orientation is treated as horizontal; OrientedText makes the same choice, so box
    // and drawing agree.
    if (orientation == kTextHorizontal || !IsTextOrientation(orientation)) return TextBox(at, text.size(), height, alignment);
    const size_t characters = Characters(text).size();
    // Characters, not units, are counted here because this text is drawn one character a step. ABC
    // at height 20 takes 60 across and 20 down; the upright orientations below take 20 across and
    // 60 down.
    if (orientation == kTextLyingUp) return TextBox(at, characters, height, alignment);
    const int64_t left = LeftOf(at.x, height, along);
    const int64_t length = LengthOf(characters, height);
    int64_t top = at.y;
    if ((alignment & gfx::text_align::kMiddle) != 0) {
        top = at.y - length / 2;
    } else if ((alignment & gfx::text_align::kAcrossMask) != 0) {
        top = at.y - length;  // the bottom or the baseline
    }
    return {SaturateInt32(left), SaturateInt32(top), SaturateInt32(left + height), SaturateInt32(top + length)};
}

ChartPainter::ChartPainter(gfx::Device& device) : device_(device) {}

ChartPainter::~ChartPainter() {
    // The device's own objects go back first, so that nothing is deleted while still selected. A
    // zero means that slot was never changed.
    for (const gfx::ObjectHandle original : {originalPen_, originalBrush_, originalFont_, originalLinePen_}) {
        if (original != 0) static_cast<void>(device_.SelectObject(original));
    }
    for (const std::vector<Made>* made : {&pens_, &brushes_, &fonts_, &linePens_}) {
        for (const Made& one : *made) static_cast<void>(device_.DeleteObject(one.handle));
    }
    // The null pen is kept outside the cached lists and needs its own deletion.
    if (nullPen_ != 0) static_cast<void>(device_.DeleteObject(nullPen_));
}

// Each slot remembers what the painter last selected, to spare the device repeated calls, and what
// the device held before the first selection.
void ChartPainter::Select(gfx::ObjectHandle handle, gfx::ObjectHandle& selected, gfx::ObjectHandle& original) {
    if (handle == 0) {
        Note(false);
        return;
    }
    if (handle == selected) return;
    const gfx::ObjectHandle previous = device_.SelectObject(handle);
    // Only the first previous object is the device's own. Later ones are the painter's, and
    // storing one would have the destructor select an object it is about to delete.
    if (original == 0) original = previous;
    selected = handle;
}

// No colour means no outline, which takes a null pen, as otherwise the pen selected last would
// draw one.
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
        // A failed pen is noted but not cached, so the next call tries again; the drawing call
        // itself goes on with the pen already selected.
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

// Kept apart from the pens of UsePen even for equal colour and width, because extended pens are
// made by another call and tracked in a slot of their own.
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

void ChartPainter::UseFont(int32_t height, uint32_t alignment, gfx::Colour colour, int32_t escapement) {
    // Alignment and colour are fields of the device's font here, so texts that differ only in
    // those need separate fonts.
    auto found = std::find_if(fonts_.begin(), fonts_.end(), [&](const Made& made) {
        return made.colour == colour && made.size == height && made.alignment == alignment && made.escapement == escapement;
    });
    if (found == fonts_.end()) {
        gfx::Font font;
        font.face = kChartFace;
        font.height = height;
        font.escapement = escapement;
        font.alignment = alignment;
        font.textColour = colour;
        const gfx::ObjectHandle handle = device_.CreateFont(font);
        if (handle == 0) return Note(false);
        found = fonts_.insert(fonts_.end(), Made{handle, colour, height, alignment, escapement});
    }
    Select(found->handle, font_, originalFont_);
}

void ChartPainter::Cover(const gfx::Rect& box) {
    if (!gather_ || !SamePart(mark_, *gather_) || box.IsEmpty()) return;
    // An empty box means nothing gathered yet. Joining with it would stretch the result to its
    // corners, so the first box is taken as it is. Afterwards the box spans the gaps as well: 10
    // to 20 and 40 to 50 give 10 to 50.
    if (gathered_.IsEmpty()) {
        gathered_ = box;
        return;
    }
    gathered_ = {std::min(gathered_.left, box.left), std::min(gathered_.top, box.top), std::max(gathered_.right, box.right),
                 std::max(gathered_.bottom, box.bottom)};
}

void ChartPainter::FillRect(const gfx::Rect& rect, gfx::Colour fill, std::optional<gfx::Colour> outline) {
    if (rect.IsEmpty()) return;
    UsePen(outline, 0);
    UseBrush(fill);
    Note(device_.DrawRectangle(rect));
    Cover(rect);
    if (probe_) NoteHit(InRect(rect, *probe_));
}

void ChartPainter::FillPolygon(std::span<const gfx::Point> points, gfx::Colour fill, std::optional<gfx::Colour> outline) {
    // Fewer than three points enclose nothing, and BoundsOf cannot take an empty list.
    if (points.size() < 3) return;
    UsePen(outline, 0);
    UseBrush(fill);
    Note(device_.DrawPolygon(points));
    Cover(BoundsOf(points));
    if (probe_) NoteHit(InPolygon(points, *probe_));
}

void ChartPainter::FillEllipse(const gfx::Rect& rect, gfx::Colour fill, std::optional<gfx::Colour> outline) {
    if (rect.IsEmpty()) return;
    UsePen(outline, 0);
    UseBrush(fill);
    Note(device_.DrawEllipse(rect));
    Cover(rect);
    // The curve is tested, not its box, so a point in a corner outside the ellipse is no hit.
    if (probe_) NoteHit(InEllipse(rect, *probe_));
}

void ChartPainter::Polyline(std::span<const gfx::Point> points, gfx::Colour colour, int32_t width) {
    if (points.size() < 2) return;
    UseLinePen(colour, width);
    Note(device_.DrawExtPenCurveList(points, gfx::Device::kCurveListPolyline));
    Cover(BoundsOf(points));
    if (!probe_) return;
    const int64_t reach = kLineReach + width / 2;
    for (size_t i = 1; i < points.size(); ++i) {
        // One near segment settles it, so a line reports at most one hit however often it passes
        // the point.
        if (NearSegment(points[i - 1], points[i], *probe_, reach)) return NoteHit(true);
    }
}

// Draws nothing: it lets an area count for the probe and the gathered box where no shape fills it.
// The plot area's rectangle is also kept, even when empty, for callers that ask for it after
// drawing.
void ChartPainter::MarkArea(const gfx::Rect& rect) {
    if (mark_.kind == ChartElementKind::kPlotArea) plotArea_ = rect;
    Cover(rect);
    if (probe_ && !rect.IsEmpty()) NoteHit(InRect(rect, *probe_));
}

// Leaves Cover to its callers, since a text drawn in several runs has one box for the whole.
void ChartPainter::Run(gfx::Point at, std::u16string_view text, int32_t height, uint32_t alignment, gfx::Colour colour,
                       int32_t escapement) {
    UseFont(height, alignment, colour, escapement);
    Note(device_.TextOut(at, 0, nullptr, gfx::TextRun{text, {}, {}, 0}));
}

// The text is not tested against the probe here; its box only serves the gathering.
void ChartPainter::Text(gfx::Point at, std::u16string_view text, int32_t height, uint32_t alignment, gfx::Colour colour) {
    if (text.empty() || height <= 0) return;
    Run(at, text, height, alignment, colour, 0);
    Cover(TextBox(at, text.size(), height, alignment));
}

void ChartPainter::OrientedText(gfx::Point at, std::u16string_view text, int32_t height, uint32_t alignment,
                                gfx::Colour colour, int32_t orientation) {
    if (orientation == kTextHorizontal || !IsTextOrientation(orientation)) return Text(at, text, height, alignment, colour);
    if (text.empty() || height <= 0) return;
    const gfx::Rect box = OrientedTextBox(at, text, height, alignment, orientation);
    // A text turned a quarter turn counter-clockwise (escapement 900) has the top of its em box
    // at the left, turned clockwise (2700) at the right.
    constexpr int32_t kLeftTurn = 900, kRightTurn = 2700;
    if (orientation == kTextRising) {
        // The alignment was already used up in placing the box, so the run is drawn with top
        // alignment alone; passing the caller's on would shift it twice. A rising text starts at
        // the bottom left and runs up, a falling one at the top right and runs down.
        Run({box.left, box.bottom}, text, height, gfx::text_align::kTop, colour, kLeftTurn);
    } else if (orientation == kTextFalling) {
        Run({box.right, box.top}, text, height, gfx::text_align::kTop, colour, kRightTurn);
    } else {
        const std::vector<std::u16string_view> characters = Characters(text);
        for (size_t i = 0; i < characters.size(); ++i) {
            // Each character gets a cell as long as the height: at height 20 the third starts 40
            // along.
            const int64_t step = LengthOf(i, height);
            if (orientation == kTextStacked) {
                // Stacked characters stay upright and are centred in the column, so narrow ones
                // line up with wide ones.
                Run({SaturateInt32(int64_t{box.left} + height / 2), SaturateInt32(box.top + step)}, characters[i], height,
                    gfx::text_align::kCentre | gfx::text_align::kTop, colour, 0);
            } else {
                // Here each character is turned by itself and starts at the bottom edge, while the
                // steps run to the right.
                Run({SaturateInt32(box.left + step), box.bottom}, characters[i], height, gfx::text_align::kTop, colour,
                    kLeftTurn);
            }
        }
    }
    Cover(box);
}

}  // namespace plat::chart
