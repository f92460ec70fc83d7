#pragma once
// The cells of a table row for the ruled-line drawing: each cell's brush, its span between the
// row's lines, the pens of the verticals at its two ends, and the walks that cut its upper and
// lower edges into segments. A cell keeps one pending segment that carries over from walk to
// walk and from row to row, so that edges continuing into the next cell or row merge.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "control/view/decorations/keisen_entries.h"
#include "control/view/decorations/keisen_segments.h"

namespace vlk {

struct CKeisenLineContext;
struct KeisenCellSource;

// The walks' segment slots.
namespace keisen_walk {
inline constexpr int32_t kOuterUpper = 0;
inline constexpr int32_t kUpperEdge = 1;
inline constexpr int32_t kOuterLower = 2;
inline constexpr int32_t kLowerEdge = 3;
}  // namespace keisen_walk

inline constexpr int32_t kKeisenShadedBrush = 16;

struct KeisenCell {
    int32_t brushStyle = 0;
    uint32_t brushColour = 0;
    bool shaded = false;      // the brush fills the cell
    bool startsHere = false;  // the visual cell starts in this row
    plat::gfx::Rect rect;  // x1 = left, y1 = top (the row's upper y), x2 = right, y2 = bottom (split y)
    int32_t lowerY = 0;
    CRirPenTriple upperStart;
    CRirPenTriple upperEnd;
    CRirPenTriple lowerStart;
    CRirPenTriple lowerEnd;
    std::array<std::unique_ptr<KeisenSegment>, 4> slots;
    std::unique_ptr<KeisenSegment> pending;
};

using KeisenCells = std::vector<KeisenCell>;

// The row's lines a cell is built against.
struct KeisenRowEntries {
    const KeisenHorizontals* upperHorizontals = nullptr;
    const KeisenVerticals* upperVerticals = nullptr;
    const KeisenVerticals* lowerVerticals = nullptr;
};

// The cell brush: the source colour's low 24 bits (0: charColour); style source - 1, or for
// style 0 the shaded brush in the shading of shade / 10 per cent of the colour over white.
void SetCellBrush(KeisenCell& cell, const KeisenCellSource& source, uint32_t charColour);

// A cell from its source: brush, span snapped to the row's lines with the pens of the verticals
// there, and the row's y values.
KeisenCell BuildCell(const KeisenCellSource& source, const CKeisenLineContext& line, const KeisenRowEntries& row,
                     uint32_t charColour);

// The walks. Each runs with the cell's brush selected and its pending segment in the walk's
// slot. Cursors index the lists and are moved by the walk.
void UpperEdgeWalk(KeisenCell& cell, const CKeisenLineContext& line, const KeisenHorizontals& neighbours,
                   size_t& neighbourCursor, const KeisenHorizontals& own, size_t& ownCursor, IKeisenPainter& painter);
void LowerEdgeWalk(KeisenCell& cell, const CKeisenLineContext& line, const KeisenHorizontals& neighbours,
                   size_t& neighbourCursor, const KeisenHorizontals& own, size_t& ownCursor, IKeisenPainter& painter);
void OuterUpperWalk(KeisenCell& cell, const CKeisenLineContext& line, const KeisenHorizontals& entries,
                    size_t& cursor, IKeisenPainter& painter);
void OuterLowerWalk(KeisenCell& cell, const CKeisenLineContext& line, const KeisenHorizontals& entries,
                    size_t& cursor, IKeisenPainter& painter);

// Draws the pending segments of the cells of a brush style (0: all), merging those of
// neighbouring cells with the same brush; every taken cell's pending segment is cleared.
void DrawPending(KeisenCells& cells, int32_t style, IKeisenPainter& painter);

}  // namespace vlk
