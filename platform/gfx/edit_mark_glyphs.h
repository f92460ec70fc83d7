#pragma once
// The glyphs of the edit-mark face: each mark is a few strokes (polylines) in its cell, x from 0
// (the cell's start along the line) to 1 (its end), y from 0 (the top of the em box) to 1 (its
// bottom). Marks: 54 tab, 65 return, 66 page break, 67 line break, 68 and 76 the two column
// marks, 69 paragraph end, 73 carriage return, 74 page break and 75 line break of a marked
// line, 77 full-width space, 112 and 113 the start and end indent marks.

#include <cstdint>
#include <vector>

namespace plat::gfx {

struct MarkPoint {
    double x = 0;
    double y = 0;
};
using MarkStroke = std::vector<MarkPoint>;

// The strokes of a mark code; none for a code that is no mark.
const std::vector<MarkStroke>& EditMarkStrokes(char32_t code);
// The advance of a mark in ems: a whole em for the full-width space, half of one otherwise.
double EditMarkAdvance(char32_t code);

}  // namespace plat::gfx
