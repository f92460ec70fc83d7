#include "control/view/decorations/keisen_segments.h"

namespace vlk {

namespace {

using namespace keisen_side;

bool HasUnmergedSide(const KeisenSegment& segment) {
    for (const CRirPenTriple& side : segment.pens.sides) {
        if (side.kind == kKeisenUnmergedStyle) return true;
    }
    return false;
}

bool Free(const KeisenSegment& segment, const std::array<int32_t, 2>& corners) {
    return segment.pens.joins[static_cast<size_t>(corners[0])] == 0 &&
           segment.pens.joins[static_cast<size_t>(corners[1])] == 0;
}

// An axis along which two segments may continue each other: the sides that run along it, the
// rectangle's edges across it and along it, and the side and corners at each end.
struct MergeAxis {
    std::array<int32_t, 2> faces;
    int32_t plat::gfx::Rect::*acrossLow;
    int32_t plat::gfx::Rect::*acrossHigh;
    int32_t plat::gfx::Rect::*low;
    int32_t plat::gfx::Rect::*high;
    int32_t lowSide;
    std::array<int32_t, 2> lowCorners;
    int32_t highSide;
    std::array<int32_t, 2> highCorners;
};

constexpr MergeAxis kAlongX{{kA, kC}, &plat::gfx::Rect::top, &plat::gfx::Rect::bottom, &plat::gfx::Rect::left,
                            &plat::gfx::Rect::right, kD, {kDA, kCD}, kB, {kAB, kBC}};
constexpr MergeAxis kAlongY{{kB, kD}, &plat::gfx::Rect::left, &plat::gfx::Rect::right, &plat::gfx::Rect::top,
                            &plat::gfx::Rect::bottom, kA, {kAB, kDA}, kC, {kBC, kCD}};

// -1 when the two do not lie along the axis (equal running sides, one span across it), else
// whether next was absorbed at either end. Corners are physical ones in both orientations: the
// absorbed end keeps its side and joins where they are.
int MergeAlong(const MergeAxis& axis, KeisenSegment& segment, const KeisenSegment& next) {
    KeisenRectPens& pens = segment.pens;
    plat::gfx::Rect& r = segment.rect;
    const plat::gfx::Rect& n = next.rect;
    for (const int32_t face : axis.faces) {
        if (pens.sides[static_cast<size_t>(face)] != next.pens.sides[static_cast<size_t>(face)]) return -1;
    }
    if (r.*axis.acrossLow != n.*axis.acrossLow || r.*axis.acrossHigh != n.*axis.acrossHigh) return -1;
    const auto take = [&](int32_t side, const std::array<int32_t, 2>& corners) {
        pens.sides[static_cast<size_t>(side)] = next.pens.sides[static_cast<size_t>(side)];
        for (const int32_t corner : corners) {
            pens.joins[static_cast<size_t>(corner)] = next.pens.joins[static_cast<size_t>(corner)];
        }
    };
    if (r.*axis.high == n.*axis.low && Free(segment, axis.highCorners) && Free(next, axis.lowCorners)) {
        r.*axis.high = n.*axis.high;
        take(axis.highSide, axis.highCorners);
        return 1;
    }
    if (r.*axis.low == n.*axis.high && Free(segment, axis.lowCorners) && Free(next, axis.highCorners)) {
        r.*axis.low = n.*axis.low;
        take(axis.lowSide, axis.lowCorners);
        return 1;
    }
    return 0;
}

}  // namespace

int MergeSegment(KeisenSegment& segment, const KeisenSegment& next) {
    if (segment.orientation != next.orientation || HasUnmergedSide(segment) || HasUnmergedSide(next)) return 0;
    for (const MergeAxis* axis : {&kAlongX, &kAlongY}) {
        const int merged = MergeAlong(*axis, segment, next);
        if (merged >= 0) return merged;
    }
    return 0;
}

void DrawSegment(const KeisenSegment& segment, IKeisenPainter& painter) {
    KeisenRectPens pens = segment.pens;
    for (size_t corner = 0; corner < 4; ++corner) {
        const bool bothDraw = pens.sides[corner].kind != 0 && pens.sides[(corner + 1) % 4].kind != 0;
        if (!bothDraw) pens.joins[corner] = 0;
    }
    painter.RuledRect(segment.rect, pens, 6);
}

}  // namespace vlk
