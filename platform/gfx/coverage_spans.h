#pragma once
// The runs of pixels a shape can cover, row by row: a shape's mask is cleared and combined there
// only, so that a long thin outline costs its own pixels rather than its whole bounding box.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/geometry.h"

namespace plat::gfx {

// Pixels [left, right) of row y.
struct CoverageSpan {
    int32_t y = 0;
    int32_t left = 0;
    int32_t right = 0;
    friend bool operator==(const CoverageSpan&, const CoverageSpan&) = default;
};

// How far a miter join may reach from its corner, in half pen widths; outlines are stroked with it.
constexpr double kStrokeMiterLimit = 10;

// Every row of area, whole.
std::vector<CoverageSpan> WholeRowSpans(const Rect& area);

// Runs of area's rows, sorted by row then left and disjoint, holding every pixel that stroking
// cr's current path (in device pixels) with a pen penWidth pixels wide covers. Whole rows when
// the path has so many segments that runs would cost more than the rows.
std::vector<CoverageSpan> StrokeSpans(cairo_t* cr, int32_t penWidth, const Rect& area);

}  // namespace plat::gfx
