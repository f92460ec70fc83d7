/*
 * Joins neighbouring ruled boxes into larger ones and hands the result to a painter. Sides A, B, C
 * and D are the top, right, bottom and left edges, and each corner join belongs to two adjacent
 * sides.
 */
#include "control/display/decorations/keisen_segments.h"

namespace vlk {

namespace {

using namespace keisen_side;

bool HasUnmergedSide(const KeisenSegment& segment) {
    for (const CRirPenTriple& side : segment.pens.sides) {
        if (side.kind == kKeisenUnmergedStyle) return true;
    }
    return false;
}

// Two boxes may merge only if the corners on their touching edges carry no join, since those
// corners vanish inside the merged box.
bool Free(const KeisenSegment& segment, int32_t c1, int32_t c2) {
    return segment.pens.joins[static_cast<size_t>(c1)] == 0 && segment.pens.joins[static_cast<size_t>(c2)] == 0;
}

}  // namespace

// Grows segment in place and returns 1, or returns 0 with segment unchanged; next is never
// altered.
int MergeSegment(KeisenSegment& segment, const KeisenSegment& next) {
    if (segment.orientation != next.orientation || HasUnmergedSide(segment) || HasUnmergedSide(next)) return 0;
    KeisenRectPens& pens = segment.pens;
    plat::gfx::Rect& r = segment.rect;
    const plat::gfx::Rect& n = next.rect;
    // The merged rectangle keeps, at the end it takes over, next's side and corner joins there.
    const auto take = [&](int32_t side, int32_t c1, int32_t c2) {
        pens.sides[side] = next.pens.sides[side];
        pens.joins[c1] = next.pens.joins[c1];
        pens.joins[c2] = next.pens.joins[c2];
    };
    if (pens.sides[kA] == next.pens.sides[kA] && pens.sides[kC] == next.pens.sides[kC] && r.top == n.top &&
        r.bottom == n.bottom) {
        // Spans 0 to 100 and 100 to 250 become 0 to 250, with the right side now taken from next.
        if (r.right == n.left && Free(segment, kAB, kBC) && Free(next, kDA, kCD)) {
            r.right = n.right;
            take(kB, kAB, kBC);
            return 1;
        }
        if (r.left == n.right && Free(segment, kDA, kCD) && Free(next, kAB, kBC)) {
            r.left = n.left;
            take(kD, kDA, kCD);
            return 1;
        }
        return 0;
    }
    if (pens.sides[kB] == next.pens.sides[kB] && pens.sides[kD] == next.pens.sides[kD] && r.left == n.left &&
        r.right == n.right) {
        if (r.bottom == n.top && Free(segment, kBC, kCD) && Free(next, kAB, kDA)) {
            r.bottom = n.bottom;
            take(kC, kCD, kBC);
            return 1;
        }
        if (r.top == n.bottom && Free(segment, kAB, kDA) && Free(next, kBC, kCD)) {
            r.top = n.top;
            take(kA, kDA, kAB);
            return 1;
        }
    }
    return 0;
}

void DrawSegment(const KeisenSegment& segment, IKeisenPainter& painter) {
    // Works on a copy, so the segment keeps its joins. Corner 3 wraps round to pair side 3 with
    // side 0.
    KeisenRectPens pens = segment.pens;
    for (size_t corner = 0; corner < 4; ++corner) {
        const bool bothDraw = pens.sides[corner].kind != 0 && pens.sides[(corner + 1) % 4].kind != 0;
        if (!bothDraw) pens.joins[corner] = 0;
    }
    painter.RuledRect(segment.rect, pens, 6);
}

}  // namespace vlk
