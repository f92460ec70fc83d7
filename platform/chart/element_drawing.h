#pragma once
// A chart element's box drawn with its look (element_look.h): the fill (automatic, pattern with
// its hatching, or a gradation in bands) and then the border. And the one colour a series is
// drawn in: its colour when automatic, else its pattern's colour or its gradation's centre
// (a picture fill draws as automatic: the model keeps the picture table's name and number, not
// the picture).

#include <optional>

#include "platform/chart/chart_painter.h"
#include "platform/chart/element_look.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"

namespace plat::chart {

// `automatic` is the fill of an automatic interior (none: unfilled); `chart` the chart's area,
// which a border's weight is scaled to.
void DrawElementBox(ChartPainter& painter, const gfx::Rect& box, const ElementLook& look,
                    std::optional<gfx::Colour> automatic, const gfx::Rect& chart);

gfx::Colour SeriesFillColour(const ElementLook& look, gfx::Colour automatic);
// The outline of a series' shapes: its border's colour while the border has a weight, else
// none. A series drawn as a line takes that colour for the line instead of `colour`.
std::optional<gfx::Colour> SeriesOutline(const ElementLook& look);
gfx::Colour SeriesLineColour(const ElementLook& look, gfx::Colour colour);

}  // namespace plat::chart
