#include "platform/gfx/edit_mark_glyphs.h"

#include <map>

namespace plat::gfx {

namespace {

using StrokeList = std::vector<MarkStroke>;

// An arrow from (x0, y0) to (x1, y1) along an axis, with a head of two short strokes.
StrokeList MarkArrow(double x0, double y0, double x1, double y1) {
    const double dx = x1 > x0 ? -0.25 : x1 < x0 ? 0.25 : 0;
    const double dy = y1 > y0 ? -0.2 : y1 < y0 ? 0.2 : 0;
    // The head's strokes leave the tip backwards, spread across the shaft.
    const MarkPoint tip{x1, y1};
    const MarkPoint a = dx != 0 ? MarkPoint{x1 + dx, y1 - 0.15} : MarkPoint{x1 - 0.25, y1 + dy};
    const MarkPoint b = dx != 0 ? MarkPoint{x1 + dx, y1 + 0.15} : MarkPoint{x1 + 0.25, y1 + dy};
    return {{{x0, y0}, tip}, {a, tip, b}};
}

StrokeList JoinStrokes(StrokeList a, const StrokeList& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::map<char16_t, StrokeList>& MarkTable() {
    static const std::map<char16_t, StrokeList> marks = {
        {54, MarkArrow(0.1, 0.5, 0.9, 0.5)},
        {65, JoinStrokes({{{0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}}}, {{{0.45, 0.65}, {0.2, 0.8}, {0.45, 0.95}}})},
        {66, {{{0.1, 0.4}, {0.9, 0.4}}, {{0.1, 0.6}, {0.9, 0.6}}}},
        {67, JoinStrokes(MarkArrow(0.5, 0.15, 0.5, 0.75), {{{0.2, 0.9}, {0.8, 0.9}}})},
        {68, {{{0.25, 0.3}, {0.75, 0.3}, {0.75, 0.8}, {0.25, 0.8}, {0.25, 0.3}}}},
        {69, MarkArrow(0.9, 0.5, 0.1, 0.5)},
        {73, MarkArrow(0.5, 0.15, 0.5, 0.85)},
        {74, {{{0.1, 0.5}, {0.9, 0.5}}}},
        {75, JoinStrokes(MarkArrow(0.5, 0.15, 0.5, 0.7), {{{0.2, 0.8}, {0.8, 0.8}}, {{0.2, 0.92}, {0.8, 0.92}}})},
        {76, {{{0.25, 0.3}, {0.75, 0.3}, {0.75, 0.8}, {0.25, 0.8}, {0.25, 0.3}}, {{0.25, 0.3}, {0.75, 0.8}}}},
        {77, {{{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}, {0.1, 0.1}}}},
        // Indent marks: a right-angled triangle standing on the em box's foot, its upright side
        // on the indent (the cell's start for the start mark, its end for the end mark).
        {112, {{{0.05, 0.3}, {0.05, 0.95}, {0.7, 0.95}, {0.05, 0.3}}}},
        {113, {{{0.95, 0.3}, {0.95, 0.95}, {0.3, 0.95}, {0.95, 0.3}}}},
    };
    return marks;
}

}  // namespace

const std::vector<MarkStroke>& EditMarkStrokes(char32_t code) {
    static const StrokeList none;
    if (code > 0xFFFF) return none;
    const auto found = MarkTable().find(static_cast<char16_t>(code));
    return found == MarkTable().end() ? none : found->second;
}

double EditMarkAdvance(char32_t code) { return code == 77 ? 1.0 : 0.5; }

}  // namespace plat::gfx
