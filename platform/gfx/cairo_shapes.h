#pragma once
// Shapes as cairo paths, and their pixel coverage as an A8 mask.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/coverage_spans.h"
#include "platform/gfx/draw_backend.h"

namespace plat::gfx {

// Adds the shape's area (points, rectangles, ellipses, regions) to the current path. Pixel edges
// lie on whole coordinates, so a filled rectangle covers exactly its pixels.
void AddFillPath(cairo_t* cr, const Shape& shape);
// Adds the shape's outline through pixel centres, and sets the line width and dashes.
void AddStrokePath(cairo_t* cr, const Shape& shape, const Stroke& stroke);

// Coverage of one pass over area: one byte a pixel (0 or 255) in rows of stride bytes. Only the
// pixels of spans hold coverage; the rest of the mask is never cleared nor read.
struct Coverage {
    Rect area;
    std::vector<CoverageSpan> spans;
    std::unique_ptr<uint8_t[]> mask;
    size_t stride = 0;
    // The mask bytes of row y of area, from area's left.
    const uint8_t* Row(int32_t y) const { return mask.get() + static_cast<size_t>(y - area.top) * stride; }
    // Whether the pixel, which lies in one of the spans, is covered.
    bool Covers(int32_t x, int32_t y) const { return Row(y)[x - area.left] >= 128; }
};

// Renders the fill (when stroke is null) or the outline of the shape, without antialiasing, cut to
// area. Area must be non-empty and no larger than a surface may be. No spans when the mask
// cannot be allocated.
Coverage RenderCoverage(const Shape& shape, const Stroke* stroke, const Rect& area);

}  // namespace plat::gfx
