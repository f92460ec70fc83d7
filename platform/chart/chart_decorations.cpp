/*
 * Chooses which decorations a chart kind takes and the order they are painted in, each drawn from
 * the same marks.
 */
#include "platform/chart/chart_decorations.h"

#include "platform/chart/chart_plot.h"

namespace plat::chart {
namespace {

bool IsBarKind(ChartKind kind) {
    return kind == ChartKind::kBar || kind == ChartKind::kStackedBar || kind == ChartKind::kHistogram ||
           kind == ChartKind::kBar3D;
}

}  // namespace

gfx::Colour TrendLineColour(gfx::Colour series) { return Shaded(series, 50); }

void DrawDecorations(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotMarks& marks,
                     int32_t textHeight) {
    // Kinds without a second value axis get labels alone. Trend lines go first, so error bars are
    // painted over them.
    if (TakesSecondValueAxis(kind)) {
        DrawTrendLines(painter, model, marks);
        if (!IsBarKind(kind)) DrawSeriesLines(painter, model, kind, marks, textHeight);
        DrawErrorBars(painter, model, marks, textHeight);
    }
    DrawDataLabels(painter, model, kind, marks, textHeight);
}

}  // namespace plat::chart
