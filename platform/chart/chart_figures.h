#pragma once
// The figures drawn inside a chart (lines, rectangles, circles, ellipses, polylines) as the
// chart keeps them: points in the chart's figure space (0 to kFigureSpan across its area each
// way), the line's colour, style and weight, the arrow heads and the fill. Kept with the model
// and drawn over the plot, in their order (the last in front).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"

namespace plat::chart {

inline constexpr size_t kMaxFigures = 512;
inline constexpr size_t kMaxFigurePoints = 256;
inline constexpr int32_t kFigureSpan = 10000;
inline constexpr double kMaxFigureWeight = 10.0;  // millimetres

enum class FigureKind : int32_t { kLine = 1, kRectangle, kCircle, kEllipse, kPolyline };

// Where a line's arrow heads are.
enum class ArrowSide : int32_t { kNone = 0, kEnd, kBoth, kStart };

struct ChartFigure {
    FigureKind kind = FigureKind::kLine;
    std::vector<gfx::Point> points;  // two corners for the shapes, two or more for the lines
    gfx::Colour lineColour = gfx::kBlack;
    int32_t lineStyle = 0;
    double weight = 0.2;
    ArrowSide arrowSide = ArrowSide::kNone;
    bool filled = false;
    gfx::Colour fillColour = gfx::kWhite;
    bool operator==(const ChartFigure&) const = default;
};

// Within the bounds: a known kind and side, 2 to kMaxFigurePoints points inside the figure
// space (exactly 2 for the shapes), a finite weight from 0 to kMaxFigureWeight.
bool IsValidFigure(const ChartFigure& figure);

}  // namespace plat::chart
