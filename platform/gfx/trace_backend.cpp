/*
 * Turns drawing calls into text lines appended to lines_ in call order, so a test can compare
 * them. A shape's line holds its kind, its coordinates and then the paint; text and pictures have
 * layouts of their own. Changing a format here changes what such comparisons see.
 */
#include "platform/gfx/trace_backend.h"

#include <cmath>
#include <cstdio>

#include "platform/gfx/picture.h"

namespace plat::gfx {

namespace {

const char* KindName(Shape::Kind kind) {
    switch (kind) {
    case Shape::Kind::kPoint: return "point";
    case Shape::Kind::kLine: return "line";
    case Shape::Kind::kPolygon: return "polygon";
    case Shape::Kind::kPolyline: return "polyline";
    case Shape::Kind::kRectangle: return "rectangle";
    case Shape::Kind::kEllipse: return "ellipse";
    case Shape::Kind::kRegion: return "region";
    }
    // Reached only by a value outside the listed kinds.
    return "?";
}

std::string RectText(const Rect& r) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    return buffer;
}

// Starts with a space so it can follow the coordinates directly. Pen and brush appear only when
// set, as in " rop=cc pen=0000ff/1 brush=ffffff"; a pattern other than solid adds a slash and its
// number.
std::string PaintText(const Paint& paint) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, " rop=%02x", paint.rop);
    std::string text = buffer;
    if (paint.stroke) {
        std::snprintf(buffer, sizeof buffer, " pen=%06x/%d", paint.stroke->colour, paint.stroke->width);
        text += buffer;
    }
    if (paint.fill) {
        std::snprintf(buffer, sizeof buffer, " brush=%06x", *paint.fill);
        text += buffer;
        if (paint.fillPattern != kBrushSolid) text += "/" + std::to_string(paint.fillPattern);
    }
    return text;
}

}  // namespace

void TraceBackend::Draw(const Shape& shape, const Paint& paint) {
    std::string line = KindName(shape.kind);
    line += ' ';
    if (shape.kind == Shape::Kind::kRectangle || shape.kind == Shape::Kind::kEllipse) {
        line += RectText(shape.box);
    } else if (shape.kind == Shape::Kind::kRegion) {
        // Only the bounds are logged, so differently shaped regions with equal bounds give the
        // same line; a missing region gives a dash.
        line += shape.region ? RectText(shape.region->Bounds()) : std::string("-");
    } else {
        for (size_t i = 0; i < shape.points.size(); ++i) {
            if (i) line += ' ';
            line += std::to_string(shape.points[i].x) + "," + std::to_string(shape.points[i].y);
        }
    }
    lines_.push_back(line + PaintText(paint));
}

void TraceBackend::Text(const GlyphBatch& batch, const Paint& paint) {
    char buffer[96];
    // Calling front on an empty vector is undefined, so an empty batch logs position 0,0.
    const cairo_glyph_t first = batch.glyphs.empty() ? cairo_glyph_t{} : batch.glyphs.front();
    // The size is the length of the matrix's x axis, which turning the text does not change: xx 6
    // and yx 8 give 10.
    std::snprintf(buffer, sizeof buffer, "text %.0f,%.0f glyphs=%zu size=%.0f colour=%06x", first.x, first.y,
                  batch.glyphs.size(), std::hypot(batch.matrix.xx, batch.matrix.yx), batch.colour);
    lines_.push_back(buffer + PaintText(paint) + " \"" + batch.utf8 + "\"");
}

// The clip rectangle is left out of the line.
void TraceBackend::DrawPicture(const Rect& target, const Picture& picture, const Rect&) {
    lines_.push_back("picture " + RectText(target) + " kind=" + std::to_string(picture.Kind()));
}

}  // namespace plat::gfx
