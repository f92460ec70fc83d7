#include "platform/chart/chart_drawing.h"

#include <algorithm>
#include <vector>

#include "platform/chart/chart_decorations.h"
#include "platform/chart/chart_figure_drawing.h"
#include "platform/chart/chart_plot.h"
#include "platform/chart/element_drawing.h"
#include "platform/chart/series_decorations.h"

namespace plat::chart {
namespace {

constexpr gfx::Colour kBackground = gfx::kWhite;
constexpr gfx::Colour kBorder = gfx::MakeColour(0x80, 0x80, 0x80);

int32_t Scaled(int64_t length, int32_t numerator, int32_t denominator) {
    return static_cast<int32_t>(length * numerator / denominator);
}

// The legend's entries: the categories of a pie (their slices' colours), else the series.
std::vector<std::pair<std::u16string, gfx::Colour>> LegendEntries(const ChartModel& model, ChartKind kind) {
    std::vector<std::pair<std::u16string, gfx::Colour>> entries;
    if (kind == ChartKind::kPie || kind == ChartKind::kMultiPie) {
        const size_t count = std::min<size_t>(PointCount(model), 64);
        for (size_t i = 0; i < count; ++i) entries.emplace_back(CategoryLabel(model, i), DefaultSeriesColour(i));
        return entries;
    }
    for (const ChartSeries& series : model.series) {
        if (series.visible && entries.size() < 64) entries.emplace_back(series.name, series.colour);
    }
    return entries;
}

// Draws the legend at the right of the area and takes its width off it.
void Legend(ChartPainter& painter, const ChartModel& model, ChartKind kind, gfx::Rect& area, int32_t text,
            const gfx::Rect& chart) {
    const auto entries = LegendEntries(model, kind);
    if (entries.empty()) return;
    const int32_t width = Scaled(area.Width(), 1, 5);
    const gfx::Rect box{area.right - width, area.top, area.right, area.bottom};
    area.right = box.left - text;
    DrawElementBox(painter, box, model.elementLooks[static_cast<size_t>(ChartElement::kLegend)], std::nullopt, chart);
    const int32_t line = text * 3 / 2;
    const int32_t rows = std::max<int32_t>(1, static_cast<int32_t>(box.Height() / std::max(line, 1)));
    for (int32_t i = 0; i < static_cast<int32_t>(entries.size()) && i < rows; ++i) {
        const int32_t y = box.top + i * line;
        painter.FillRect({box.left, y, box.left + text, y + text}, entries[static_cast<size_t>(i)].second, kBorder);
        painter.Text({box.left + text * 3 / 2, y}, entries[static_cast<size_t>(i)].first, text, gfx::text_align::kTop,
                     gfx::kBlack);
    }
}

void PlotKind(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotFrame& frame, PlotMarks& marks) {
    switch (kind) {
        case ChartKind::kBar:
        case ChartKind::kStackedBar:
        case ChartKind::kHistogram:
        case ChartKind::kBar3D:
            PlotBars(painter, model, kind, frame, marks);
            break;
        case ChartKind::kLine:
        case ChartKind::kStep:
        case ChartKind::kArea:
        case ChartKind::kLine3D:
        case ChartKind::kArea3D:
            PlotLines(painter, model, kind, frame, marks);
            break;
        case ChartKind::kPie:
        case ChartKind::kMultiPie:
        case ChartKind::kRadar:
            PlotRound(painter, model, kind, frame, marks);
            break;
        case ChartKind::kScatterPairs:
        case ChartKind::kScatterSharedX:
        case ChartKind::kScatter3D:
            PlotScatter(painter, model, kind, frame, marks);
            break;
        case ChartKind::kBox:
        case ChartKind::kStock:
            PlotSpread(painter, model, kind, frame, marks);
            break;
    }
}

}  // namespace

gfx::Colour Shaded(gfx::Colour colour, int32_t percent) {
    const auto part = [&](uint8_t value) { return static_cast<uint8_t>(value * percent / 100); };
    return gfx::MakeColour(part(gfx::RedOf(colour)), part(gfx::GreenOf(colour)), part(gfx::BlueOf(colour)));
}

bool DrawChart(const ChartModel& stored, gfx::Device& device, const gfx::Rect& bounds) {
    // Series are drawn, and named in the legend, in their plot order, each in its fill's colour.
    const std::vector<size_t> sequence = PlotSequence(stored);
    const bool reordered = !std::is_sorted(sequence.begin(), sequence.end());
    const bool filled = std::any_of(stored.series.begin(), stored.series.end(), [](const ChartSeries& series) {
        return series.look.interior.interiorType != kInteriorAutomatic;
    });
    ChartModel changedModel = reordered ? InPlotOrder(stored) : filled ? stored : ChartModel();
    if (filled) {
        for (ChartSeries& series : changedModel.series) series.colour = SeriesFillColour(series.look, series.colour);
    }
    const ChartModel& model = reordered || filled ? changedModel : stored;
    const std::optional<ChartKind> kind = KindOfType(model.type);
    const gfx::Rect area = bounds.Normalised();
    if (!kind || area.IsEmpty()) return false;
    ChartPainter painter(device);
    DrawElementBox(painter, area, model.elementLooks[static_cast<size_t>(ChartElement::kChartArea)], kBackground, area);
    const int64_t side = std::min(area.Width(), area.Height());
    const int32_t text = std::max(1, Scaled(side, 1, 18));
    const int32_t margin = std::max(1, Scaled(side, 1, 30));
    gfx::Rect inner{area.left + margin, area.top + margin, area.right - margin, area.bottom - margin};
    const int32_t middle = static_cast<int32_t>(area.left + area.Width() / 2);
    for (const ChartText* title : {&model.title, &model.subTitle}) {
        if (!title->visible || title->text.empty()) continue;
        const int32_t height = title == &model.title ? text * 3 / 2 : text;
        painter.Text({middle, inner.top}, title->text, height, gfx::text_align::kCentre | gfx::text_align::kTop, gfx::kBlack);
        inner.top += height + text / 2;
    }
    if (model.legendVisible) Legend(painter, model, *kind, inner, text, area);
    PlotFrame frame{inner, text};
    if (UsesCategoryAxis(*kind) || *kind == ChartKind::kScatterPairs || *kind == ChartKind::kScatterSharedX ||
        *kind == ChartKind::kScatter3D) {
        // Room for the value axis's numbers at the left and the labels below, and for the axis
        // titles shown: the value axis's above the plot, the category axis's under the labels.
        frame.plot.left += text * 4;
        frame.plot.bottom -= text * 3 / 2;
        // Above the plot for the data labels over its highest points.
        if (std::any_of(model.series.begin(), model.series.end(),
                        [](const ChartSeries& series) { return series.visible && series.decorations.labelKinds != 0; })) {
            frame.plot.top += text;
        }
        // And at the right for the second value axis's numbers.
        if (TakesSecondValueAxis(*kind) && UsesSecondAxis(model)) frame.plot.right -= text * 4;
        if (model.valueAxis.title.visible && !model.valueAxis.title.text.empty()) {
            painter.Text({frame.plot.left, frame.plot.top}, model.valueAxis.title.text, text, gfx::text_align::kTop, gfx::kBlack);
            frame.plot.top += text * 3 / 2;
        }
        if (model.categoryAxis.title.visible && !model.categoryAxis.title.text.empty()) {
            frame.plot.bottom -= text * 3 / 2;
            painter.Text({static_cast<int32_t>(frame.plot.left + frame.plot.Width() / 2), inner.bottom - text},
                         model.categoryAxis.title.text, text, gfx::text_align::kCentre | gfx::text_align::kTop, gfx::kBlack);
        }
    }
    if (!frame.plot.IsEmpty()) {
        DrawElementBox(painter, frame.plot, model.elementLooks[static_cast<size_t>(ChartElement::kPlotArea)], std::nullopt, area);
        PlotMarks marks;
        PlotKind(painter, model, *kind, frame, marks);
        DrawDecorations(painter, model, *kind, marks, text);
    }
    DrawFigures(painter, model.figures, area);
    return painter.Ok();
}

}  // namespace plat::chart
