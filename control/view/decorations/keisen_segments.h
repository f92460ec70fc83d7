#pragma once
// The segments of a table row's cell edges: each piece of a cell's upper or lower edge gets a
// rectangle with four side pens and four corner joins; pieces that continue each other merge,
// and each finished segment is drawn once as a four-pen rectangle.

#include <array>
#include <cstdint>

#include "control/view/decorations/keisen_entries.h"
#include "platform/gfx/geometry.h"

namespace vlk {

// Side roles (A top, B right, C bottom, D left in orientation 0) and corner roles (corner k lies
// between side k and side k + 1: A-B, B-C, C-D, D-A).
namespace keisen_side {
inline constexpr int32_t kA = 0;
inline constexpr int32_t kB = 1;
inline constexpr int32_t kC = 2;
inline constexpr int32_t kD = 3;
inline constexpr int32_t kAB = 0;
inline constexpr int32_t kBC = 1;
inline constexpr int32_t kCD = 2;
inline constexpr int32_t kDA = 3;
}  // namespace keisen_side

// A style that must not be merged.
inline constexpr int32_t kKeisenUnmergedStyle = 7;

struct KeisenSegment {
    plat::gfx::Rect rect;  // normalised, device coordinates
    KeisenRectPens pens;   // by physical side and corner
    int32_t orientation = 0;  // 1: the line is turned and every role moves one side on

    explicit KeisenSegment(int32_t turned) : orientation(turned != 0 ? 1 : 0) {}
    // The side or corner that plays a role in this orientation.
    CRirPenTriple& Side(int32_t role) { return pens.sides[static_cast<size_t>((role + orientation) % 4)]; }
    int32_t& Join(int32_t role) { return pens.joins[static_cast<size_t>((role + orientation) % 4)]; }
};

// Absorbs next into segment when they continue each other along one axis with equal faces and
// no joins where they meet: 1 (segment grown, next to be deleted), else 0. Segments of different
// orientations, and segments either of which has a side of the unmerged style, never merge.
[[nodiscard]] int MergeSegment(KeisenSegment& segment, const KeisenSegment& next);

// Draws the segment as a four-pen rectangle (kind 6); a corner is joined only when both of its
// sides draw.
void DrawSegment(const KeisenSegment& segment, IKeisenPainter& painter);

}  // namespace vlk
