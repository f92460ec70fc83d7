#pragma once
// Shapes as PDF path operators, in device pixels (the page's space): the same paths the cairo
// surfaces draw (platform/gfx/cairo_shapes.h), so that a page prints as it shows.

#include <cairo.h>

#include <string>

#include "platform/gfx/draw_backend.h"

namespace plat::gfx::pdf {

// The shape's area; pixel edges lie on whole coordinates. Whether a path was added (none for a
// shape without area), so that no painting operator is written without one.
[[nodiscard]] bool AppendFillPath(std::string& out, const Shape& shape);
// The width and dashes of the stroke, then the shape's outline through pixel centres; whether a
// path was added.
[[nodiscard]] bool AppendStrokePath(std::string& out, const Shape& shape, const Stroke& stroke);
void AppendRectangle(std::string& out, const Rect& r);
// The colour for filling (rg) or stroking (RG).
void AppendColour(std::string& out, Colour colour, bool stroking);
// A path cairo made (moves, lines, curves, closes), without painting it.
void AppendCairoPath(std::string& out, const cairo_path_t& path);

}  // namespace plat::gfx::pdf
