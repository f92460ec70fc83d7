/*
 * Turns shapes, strokes, colours and cairo paths into PDF operators appended to a content string.
 * Fill paths follow pixel edges, while stroke paths are moved half a pixel to run through pixel
 * centres. Both return false when they add no path, so the caller must paint only after true.
 * Nothing here paints: the painting operator is left to the caller.
 */
#include "platform/gfx/pdf/pdf_path.h"

#include <vector>

#include "platform/gfx/ext_pen_styles.h"
#include "platform/gfx/pdf/pdf_number.h"

namespace plat::gfx::pdf {

namespace {

void MoveTo(std::string& out, double x, double y) {
    AppendReals(out, x, y);
    out += "m\n";
}
void LineTo(std::string& out, double x, double y) {
    AppendReals(out, x, y);
    out += "l\n";
}

// The ellipse of the box with each diameter less `inset`: four Bezier quarters, as cairo
// approximates a circle's arc.
bool AppendEllipse(std::string& out, const Rect& box, double inset) {
    // Normalised first, so a box with swapped edges still gives positive radii.
    const Rect r = box.Normalised();
    // The sum is taken in double, since adding two large edges could overflow int32_t.
    const double cx = (double{1.0} * r.left + r.right) / 2, cy = (double{1.0} * r.top + r.bottom) / 2;
    const double rx = (static_cast<double>(r.Width()) - inset) / 2, ry = (static_cast<double>(r.Height()) - inset) / 2;
    // A box no larger than the inset leaves no radius, and then nothing has been written.
    if (rx <= 0 || ry <= 0) return false;
    // The distance of the control points, as a part of the radius, that makes one cubic curve
    // follow a quarter circle: 4/3 * (sqrt(2) - 1).
    constexpr double k = 0.5522847498307936;
    // Starts at the point of greatest x; each curve begins where the one before ended, and the
    // fourth comes back here.
    MoveTo(out, cx + rx, cy);
    const auto curve = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        AppendReals(out, x1, y1, x2, y2, x3, y3);
        out += "c\n";
    };
    curve(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    curve(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    curve(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    curve(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    out += "h\n";
    return true;
}

void AppendDashes(std::string& out, const Stroke& stroke) {
    const std::span<const double> pattern = PenDashes(stroke.style);
    // Without a pattern no dash operator is written, so the line keeps the dashes already in the
    // graphics state.
    if (pattern.empty()) return;
    out += '[';
    // The pattern is in units of the pen width: an entry of 3 with a width of 2 gives a dash of 6.
    for (const double d : pattern) AppendReals(out, d * stroke.width);
    out += "]0 d\n";
}

}  // namespace

void AppendRectangle(std::string& out, const Rect& r) {
    AppendReals(out, static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.Width()),
                static_cast<double>(r.Height()));
    out += "re\n";
}

void AppendColour(std::string& out, Colour colour, bool stroking) {
    // PDF takes colour components from 0 to 1, so 255 becomes 1.
    AppendReals(out, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0);
    out += stroking ? "RG\n" : "rg\n";
}

bool AppendFillPath(std::string& out, const Shape& shape) {
    switch (shape.kind) {
    case Shape::Kind::kPoint:
        if (shape.points.empty()) return false;
        // A point fills the one pixel whose corner it names.
        AppendReals(out, shape.points[0].x, shape.points[0].y, 1, 1);
        out += "re\n";
        return true;
    case Shape::Kind::kLine:
    case Shape::Kind::kPolyline:
        return false;
    case Shape::Kind::kPolygon:
        if (shape.points.size() < 3) return false;
        MoveTo(out, shape.points[0].x, shape.points[0].y);
        for (size_t i = 1; i < shape.points.size(); ++i) LineTo(out, shape.points[i].x, shape.points[i].y);
        out += "h\n";
        return true;
    case Shape::Kind::kRectangle:
        AppendRectangle(out, shape.box.Normalised());
        return true;
    case Shape::Kind::kEllipse:
        return AppendEllipse(out, shape.box, 0);
    case Shape::Kind::kRegion: {
        if (!shape.region) return false;
        const std::vector<Rect> rects = shape.region->Rectangles();
        // Each rectangle becomes a subpath of its own, so one fill paints the whole region.
        for (const Rect& r : rects) AppendRectangle(out, r);
        return !rects.empty();
    }
    }
    return false;
}

bool AppendStrokePath(std::string& out, const Shape& shape, const Stroke& stroke) {
    // Width and dashes go out before the shape is looked at, so they are in the string even when
    // false is returned.
    AppendInt(out, stroke.width);
    out += " w\n";
    AppendDashes(out, stroke);
    switch (shape.kind) {
    case Shape::Kind::kLine:
    case Shape::Kind::kPolyline:
    case Shape::Kind::kPolygon: {
        if (shape.points.size() < 2) return false;
        // The centre of pixel 3 lies at 3.5, hence the half added to both coordinates.
        MoveTo(out, shape.points[0].x + 0.5, shape.points[0].y + 0.5);
        for (size_t i = 1; i < shape.points.size(); ++i) LineTo(out, shape.points[i].x + 0.5, shape.points[i].y + 0.5);
        if (shape.kind == Shape::Kind::kPolygon) out += "h\n";
        return true;
    }
    case Shape::Kind::kRectangle: {
        const Rect r = shape.box.Normalised();
        if (r.IsEmpty()) return false;
        // Edges 2 and 6 cover pixels 2 to 5, whose centres run from 2.5 to 5.5: a width of 3, one
        // less than the box.
        AppendReals(out, r.left + 0.5, r.top + 0.5, static_cast<double>(r.Width()) - 1, static_cast<double>(r.Height()) - 1);
        out += "re\n";
        return true;
    }
    case Shape::Kind::kEllipse:
        return AppendEllipse(out, shape.box, 1);  // through the pixel centres
    default:
        return false;
    }
}

void AppendCairoPath(std::string& out, const cairo_path_t& path) {
    // An element's length counts its header as well as its points, so adding it lands on the next
    // header.
    for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
        const cairo_path_data_t* d = &path.data[i];
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO: MoveTo(out, d[1].point.x, d[1].point.y); break;
        case CAIRO_PATH_LINE_TO: LineTo(out, d[1].point.x, d[1].point.y); break;
        case CAIRO_PATH_CURVE_TO:
            AppendReals(out, d[1].point.x, d[1].point.y, d[2].point.x, d[2].point.y, d[3].point.x, d[3].point.y);
            out += "c\n";
            break;
        case CAIRO_PATH_CLOSE_PATH: out += "h\n"; break;
        }
    }
}

}  // namespace plat::gfx::pdf
