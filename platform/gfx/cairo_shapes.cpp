/*
 * Turns a shape into a cairo path and renders it into a byte mask together with the runs of pixels
 * that hold valid bytes. RenderCoverage drives the rest: it shifts the origin to the corner of the
 * area, adds the fill or stroke path, works out the spans from it, clears just those and then
 * paints. Fills follow pixel edges while strokes follow pixel centres, which is why the two path
 * builders differ by half a pixel.
 */
#include "platform/gfx/cairo_shapes.h"

#include <cstring>
#include <new>

#include "platform/gfx/cairo_handles.h"
#include "platform/gfx/ext_pen_styles.h"

namespace plat::gfx {

namespace {

// Draws a unit circle under a scaled matrix. The matrix is restored before any stroking, so the
// ellipse is stretched but the pen is not. A radius of 0 would make the matrix singular and put
// the context into an error state, so such an ellipse adds nothing.
void AddEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new subpath the arc would be joined by a line to the point where the path last
    // ended.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Pattern entries are in pen widths: an entry of 3 with a pen of 2 gives 6 pixels. At most 6
// entries are used, and an empty pattern passes a count of 0, which turns dashing off.
void SetDashes(cairo_t* cr, const Stroke& stroke) {
    const std::span<const double> pattern = PenDashes(stroke.style);
    double scaled[6];
    for (size_t i = 0; i < pattern.size() && i < 6; ++i) scaled[i] = pattern[i] * stroke.width;
    cairo_set_dash(cr, scaled, static_cast<int>(std::min<size_t>(pattern.size(), 6)), 0);
}

}  // namespace

// The pen's width is not included. Points (3,4) and (7,4) give left 3, top 4, right 8, bottom 5,
// while no points or no region give an empty rectangle.
Rect Shape::Bounds() const {
    switch (kind) {
    case Kind::kRectangle:
    case Kind::kEllipse:
        return box.Normalised();
    case Kind::kRegion:
        return region ? region->Bounds() : Rect{};
    default: {
        if (points.empty()) return {};
        Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const Point& p : points) {
            r.left = std::min(r.left, p.x);
            r.top = std::min(r.top, p.y);
            r.right = std::max(r.right, p.x);
            r.bottom = std::max(r.bottom, p.y);
        }
        // Points are pixels: the last row and column are covered too.
        r.right = r.right == INT32_MAX ? r.right : r.right + 1;
        // An edge already at the largest coordinate stays there, as adding 1 would overflow.
        r.bottom = r.bottom == INT32_MAX ? r.bottom : r.bottom + 1;
        return r;
    }
    }
}

// Lines, and polygons of fewer than 3 points, have no area and leave the path as it was. Region
// rectangles all run in the same direction, so under the winding rule they fill as one union.
void AddFillPath(cairo_t* cr, const Shape& shape) {
    switch (shape.kind) {
    case Shape::Kind::kPoint:
        if (!shape.points.empty()) cairo_rectangle(cr, shape.points[0].x, shape.points[0].y, 1, 1);
        break;
    case Shape::Kind::kLine:
    case Shape::Kind::kPolyline:
        break;
    case Shape::Kind::kPolygon:
        if (shape.points.size() < 3) break;
        cairo_move_to(cr, shape.points[0].x, shape.points[0].y);
        for (size_t i = 1; i < shape.points.size(); ++i) cairo_line_to(cr, shape.points[i].x, shape.points[i].y);
        cairo_close_path(cr);
        break;
    case Shape::Kind::kRectangle: {
        const Rect r = shape.box.Normalised();
        cairo_rectangle(cr, r.left, r.top, static_cast<double>(r.Width()), static_cast<double>(r.Height()));
        break;
    }
    case Shape::Kind::kEllipse: {
        const Rect r = shape.box.Normalised();
        AddEllipse(cr, (double{1.0} * r.left + r.right) / 2, (double{1.0} * r.top + r.bottom) / 2,
                   static_cast<double>(r.Width()) / 2, static_cast<double>(r.Height()) / 2);
        break;
    }
    case Shape::Kind::kRegion:
        if (!shape.region) break;
        for (const Rect& r : shape.region->Rectangles())
            cairo_rectangle(cr, r.left, r.top, static_cast<double>(r.Width()), static_cast<double>(r.Height()));
        break;
    }
}

// Points and regions have no outline here: for them only the pen settings change.
void AddStrokePath(cairo_t* cr, const Shape& shape, const Stroke& stroke) {
    cairo_set_line_width(cr, stroke.width);
    cairo_set_miter_limit(cr, kStrokeMiterLimit);
    SetDashes(cr, stroke);
    switch (shape.kind) {
    case Shape::Kind::kLine:
    case Shape::Kind::kPolyline:
    case Shape::Kind::kPolygon: {
        if (shape.points.size() < 2) break;
        // A whole coordinate is a pixel's corner, and adding 0.5 moves it to the centre, so a
        // one-pixel pen covers that pixel rather than straddling two.
        cairo_move_to(cr, shape.points[0].x + 0.5, shape.points[0].y + 0.5);
        for (size_t i = 1; i < shape.points.size(); ++i)
            cairo_line_to(cr, shape.points[i].x + 0.5, shape.points[i].y + 0.5);
        if (shape.kind == Shape::Kind::kPolygon) cairo_close_path(cr);
        break;
    }
    case Shape::Kind::kRectangle: {
        const Rect r = shape.box.Normalised();
        if (r.IsEmpty()) break;
        // A box from 0 to 10 gives a path from 0.5 to 9.5, so a one-pixel pen covers columns 0 to
        // 9 and stays inside the box.
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, static_cast<double>(r.Width()) - 1,
                        static_cast<double>(r.Height()) - 1);
        break;
    }
    case Shape::Kind::kEllipse: {
        const Rect r = shape.box.Normalised();
        // The centre is that of the fill but the radii are half a pixel shorter: a box from 0 to
        // 10 has centre 5 and radius 4.5. A box one pixel across has radius 0 and draws nothing.
        AddEllipse(cr, (double{1.0} * r.left + r.right) / 2, (double{1.0} * r.top + r.bottom) / 2,
                   static_cast<double>(r.Width() - 1) / 2, static_cast<double>(r.Height() - 1) / 2);
        break;
    }
    default:
        break;
    }
}

Coverage RenderCoverage(const Shape& shape, const Stroke* stroke, const Rect& area) {
    Coverage coverage{area, {}, nullptr, 0};
    const int width = static_cast<int>(area.Width()), height = static_cast<int>(area.Height());
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    // Cairo answers -1 for a width it cannot handle. This and the failures below return with no
    // spans, so a caller walking the spans reads no mask bytes.
    if (stride <= 0) return coverage;
    // Left uncleared: only the spans are cleared, once they are known.
    coverage.mask.reset(new (std::nothrow) uint8_t[static_cast<size_t>(stride) * static_cast<size_t>(height)]);
    if (!coverage.mask) return coverage;
    coverage.stride = static_cast<size_t>(stride);
    // The surface draws into the mask's memory without owning it. The mask belongs to the returned
    // coverage and so outlives both the surface and the context.
    const CairoSurface surface(
        cairo_image_surface_create_for_data(coverage.mask.get(), CAIRO_FORMAT_A8, width, height, stride));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return coverage;
    const CairoContext context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The coordinate is negated as a double because negating the smallest 32-bit value would
    // overflow.
    cairo_translate(cr, -double{1.0} * area.left, -double{1.0} * area.top);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    if (stroke) {
        AddStrokePath(cr, shape, *stroke);
        // The spans must be taken before cairo_stroke, which uses up the path. The path is read
        // back in user space, so they come out in the coordinates of area, not of the mask.
        coverage.spans = StrokeSpans(cr, stroke->width, area);
    } else {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        AddFillPath(cr, shape);
        coverage.spans = WholeRowSpans(area);
    }
    // Cairo paints over what the mask already holds, so each span must be zeroed first or stray
    // bytes would count as covered.
    for (const CoverageSpan& span : coverage.spans)
        std::memset(&coverage.mask[static_cast<size_t>(span.y - area.top) * coverage.stride +
                                   static_cast<size_t>(span.left - area.left)],
                    0, static_cast<size_t>(span.right - span.left));
    if (stroke) {
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_surface_flush(surface.get());
    return coverage;
}

}  // namespace plat::gfx
