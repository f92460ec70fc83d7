/*
 * Converts ruled-line elements into segments on a half-point grid, with vertical and horizontal
 * ones in separate lists. Elements 0 and 1 give two opposite corners of a box; from index 2 come
 * partitionCount partition points, and after them the points of divided lines. The three
 * Add...Segments functions each draw one of these groups, and CKeisenSegmentList::Add puts the
 * ends in order and drops repeats, so callers may pass the ends either way round.
 */
#include "control/tablerows/keisen_segment_list.h"

#include <algorithm>

#include "control/editing/text_pos.h"
#include "control/tablerows/keisen_draw_operation.h"

namespace vlk {

namespace {

bool Fits32(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

// Top-left and bottom-right half points of elements 0 and 1; false when either leaves 32 bits.
bool BoxCorners(std::span<const CKeisenLineElement> elements, CKeisenHalfPoint& tl, CKeisenHalfPoint& br) {
    CKeisenHalfPoint a;
    CKeisenHalfPoint b;
    if (elements.size() < 2 || !CKeisenHalfPoint::FromPos(elements[0].Position, a) ||
        !CKeisenHalfPoint::FromPos(elements[1].Position, b))
        return false;
    // The two elements may be any pair of opposite corners, in either order.
    tl = {std::min(a.x, b.x), std::min(a.y, b.y)};
    br = {std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}

}  // namespace

bool CKeisenHalfPoint::FromPos(const CTextPos& pos, CKeisenHalfPoint& out) {
    const int64_t x = 2 * int64_t{pos.Item} + pos.ColumnHalf + 1;
    const int64_t y = 2 * int64_t{pos.Line} + (pos.LineHalf != 0 ? 1 : 0);
    if (!Fits32(x) || !Fits32(y)) return false;
    out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

// Undoes FromPos: x = 8 gives back Item 3, ColumnHalf 1.
void CKeisenHalfPoint::ToPos(CTextPos& pos) const {
    // Floor division keeps x = 0 and negative rows on the grid they came from.
    const int64_t column = int64_t{x} - 1;
    // Plain division would round toward zero. For x = 0, column is -1 and the result is Item -1
    // with ColumnHalf 1, which FromPos turns into 0 again.
    pos.Item = static_cast<int32_t>(column >= 0 ? column / 2 : (column - 1) / 2);
    pos.ColumnHalf = static_cast<int32_t>(column - 2 * int64_t{pos.Item});
    pos.Line = y >= 0 ? y / 2 : (y - 1) / 2;
    pos.LineHalf = y - 2 * pos.Line != 0 ? 1 : 0;
}

void KeisenHalfBox::Widen(const CKeisenHalfPoint& p) {
    MinX = std::min(MinX, p.x);
    MinY = std::min(MinY, p.y);
    MaxX = std::max(MaxX, p.x);
    MaxY = std::max(MaxY, p.y);
}

// Returns the new segment's index, or -1 when nothing was stored. The box grows first, so it also
// covers points whose segment is then dropped as empty or repeated.
int32_t CKeisenSegmentList::Add(const CKeisenHalfPoint& p1, const CKeisenHalfPoint& p2, int16_t style, uint32_t color,
                                uint32_t back, uint16_t code) {
    box_.Widen(p1);
    box_.Widen(p2);
    if (p1 == p2) return -1;
    KeisenGridSegment segment{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y),
                              style,  color,  static_cast<uint8_t>(back), code};
    // Only the end points are compared: the first segment at a place keeps its style, colour and
    // code, and a later one there is ignored.
    const bool known = std::any_of(segments_.begin(), segments_.end(), [&](const KeisenGridSegment& s) {
        return s.X1 == segment.X1 && s.Y1 == segment.Y1 && s.X2 == segment.X2 && s.Y2 == segment.Y2;
    });
    if (known) return -1;
    segments_.push_back(segment);
    return static_cast<int32_t>(segments_.size() - 1);
}

KeisenHalfBox UnionBox(const CKeisenSegmentList& a, const CKeisenSegmentList& b) {
    KeisenHalfBox box = a.Box();
    const KeisenHalfBox& other = b.Box();
    box.MinX = std::min(box.MinX, other.MinX);
    box.MinY = std::min(box.MinY, other.MinY);
    box.MaxX = std::max(box.MaxX, other.MaxX);
    box.MaxY = std::max(box.MaxY, other.MaxY);
    return box;
}

// The four sides take their attributes from element 1. In a box without width the two verticals
// coincide and the horizontals are empty, so a single line remains.
void AddBoxSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal,
                    std::span<const CKeisenLineElement> elements, uint16_t code) {
    CKeisenHalfPoint tl;
    CKeisenHalfPoint br;
    if (!BoxCorners(elements, tl, br)) return;
    const CKeisenLineElement& e = elements[1];
    vertical.Add({tl.x, tl.y}, {tl.x, br.y}, e.Style, e.Color, e.Back, code);
    vertical.Add({br.x, br.y}, {br.x, tl.y}, e.Style, e.Color, e.Back, code);
    horizontal.Add({tl.x, br.y}, {br.x, br.y}, e.Style, e.Color, e.Back, code);
    horizontal.Add({br.x, tl.y}, {tl.x, tl.y}, e.Style, e.Color, e.Back, code);
}

// Draws lines across the whole box through each partition point. In a box from (1,0) to (9,6), the
// point (4,3) gives a horizontal at y = 3 and a vertical at x = 4, while (4,0) gives the vertical
// alone, since its y lies on an edge. A flat box has nothing to divide.
void AddPartitionSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal,
                          std::span<const CKeisenLineElement> elements, int32_t partitionCount, uint16_t code) {
    CKeisenHalfPoint tl;
    CKeisenHalfPoint br;
    if (!BoxCorners(elements, tl, br) || tl.x == br.x || tl.y == br.y) return;
    // A negative count is taken as 0, and a count beyond the elements stops at their end.
    const size_t end = std::min(elements.size(), size_t{2} + static_cast<size_t>(std::max(partitionCount, 0)));
    for (size_t i = 2; i < end; ++i) {
        const CKeisenLineElement& e = elements[i];
        CKeisenHalfPoint p;
        if (!CKeisenHalfPoint::FromPos(e.Position, p) || p.x < tl.x || p.x > br.x || p.y < tl.y || p.y > br.y) continue;
        if (p.y != tl.y && p.y != br.y) horizontal.Add({tl.x, p.y}, {br.x, p.y}, e.Style, e.Color, e.Back, code);
        if (p.x != tl.x && p.x != br.x) vertical.Add({p.x, tl.y}, {p.x, br.y}, e.Style, e.Color, e.Back, code);
    }
}

// Draws a line from a point on one edge straight to the opposite edge. In a box from (1,0) to
// (9,6), the point (9,4) gives the horizontal from (1,4) to (9,4). Points inside or outside the
// box match none of the branches and add nothing.
void AddDividedSegments(CKeisenSegmentList& vertical, CKeisenSegmentList& horizontal,
                        std::span<const CKeisenLineElement> elements, int32_t partitionCount, uint16_t code) {
    CKeisenHalfPoint tl;
    CKeisenHalfPoint br;
    if (!BoxCorners(elements, tl, br) || tl.x == br.x || tl.y == br.y) return;
    // Starts where AddPartitionSegments stops for the same partitionCount, so an element is drawn
    // by one of the two, not both.
    const size_t first = std::min(elements.size(), size_t{2} + static_cast<size_t>(std::max(partitionCount, 0)));
    for (size_t i = first; i < elements.size(); ++i) {
        const CKeisenLineElement& e = elements[i];
        CKeisenHalfPoint p;
        if (!CKeisenHalfPoint::FromPos(e.Position, p)) continue;
        const bool onX = p.x == tl.x || p.x == br.x;
        const bool onY = p.y == tl.y || p.y == br.y;
        if (onX && onY) continue;  // a corner
        if (p.y == br.y && p.x > tl.x && p.x < br.x)
            vertical.Add(p, {p.x, tl.y}, e.Style, e.Color, e.Back, code);
        else if (p.y == tl.y && p.x > tl.x && p.x < br.x)
            vertical.Add({p.x, br.y}, p, e.Style, e.Color, e.Back, code);
        else if (p.x == br.x && p.y > tl.y && p.y < br.y)
            horizontal.Add({tl.x, p.y}, p, e.Style, e.Color, e.Back, code);
        else if (p.x == tl.x && p.y > tl.y && p.y < br.y)
            horizontal.Add(p, {br.x, p.y}, e.Style, e.Color, e.Back, code);
    }
}

}  // namespace vlk
