/*
 * Writes the data labels of a plot over its marks. DrawDataLabels first builds Sums over all the
 * marks, because a share or a total needs the other points too. It then makes each mark's text
 * with LabelText and places it above or below the mark, clear of its error bar, or on the mark
 * itself for a pie. The sums are kept halved, so whoever reads them halves the value or doubles
 * the sum.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/chart/chart_decorations.h"

namespace plat::chart {
namespace {

enum LabelBit : uint8_t {
    kValue = 1 << 0,     // 2042
    kSeriesName = 1 << 1,  // 2043
    kCategory = 1 << 2,  // 2044
    kTotal = 1 << 3,     // 2045
    kPercent = 1 << 4,   // 2056
    kXValue = 1 << 5,    // 2057
};
// Ties bits 0 and 5 to the first and last entries of kDataLabelKinds; the order of the bits and of
// that table must change together.
static_assert(kDataLabelKinds[0] == 2042 && kDataLabelKinds[5] == 2057);

bool IsPie(ChartKind kind) { return kind == ChartKind::kPie || kind == ChartKind::kMultiPie; }

// A value that is not finite counts as 0, so that one NaN does not spoil a whole sum.
double Held(double value) { return std::isfinite(value) ? std::clamp(value, -kLargestShownValue, kLargestShownValue) : 0; }

// The sums a label's share and total need: of each category over the shown series (their
// values, and their sizes), and of each series' positive values (a pie's whole).
struct Sums {
    std::vector<double> total, size;
    std::vector<double> seriesWhole;

    Sums(const ChartModel& model, const PlotMarks& marks) : seriesWhole(model.series.size(), 0) {
        for (const SeriesMarks& series : marks.series) {
            for (const PointMark& mark : series.points) {
                // Both vectors are indexed by point and grow together to the highest one met, so
                // the marks may come in any order.
                if (mark.point >= total.size()) {
                    total.resize(mark.point + 1, 0);
                    size.resize(mark.point + 1, 0);
                }
                // Halved, so that sums of the largest shown values stay finite.
                total[mark.point] += Held(mark.value) / 2;
                // Magnitudes, so that opposite signs do not cancel: 30 and -10 make a size of 40,
                // and shares of 75% and -25%.
                size[mark.point] += std::abs(Held(mark.value)) / 2;
                if (mark.value > 0) seriesWhole[series.series] += Held(mark.value) / 2;
            }
        }
    }
};

// The pieces follow the order of the tests below, not that of the bits. The mark must be one that
// the sums were built from, since its point indexes them.
std::u16string LabelText(const ChartModel& model, ChartKind kind, const SeriesMarks& series, const PointMark& mark,
                         uint8_t bits, const Sums& sums) {
    std::u16string text;
    const auto add = [&](const std::u16string& piece) {
        if (piece.empty()) return;
        if (!text.empty()) text.push_back(u' ');
        text += piece;
    };
    if ((bits & kSeriesName) != 0) add(model.series[series.series].name);
    if ((bits & kCategory) != 0) add(CategoryLabel(model, mark.point));
    if ((bits & kXValue) != 0 && std::isfinite(mark.x)) add(AxisNumber(mark.x, model.categoryAxis.numberFormat));
    const ChartSeries& drawn = model.series[series.series];
    if ((bits & kValue) != 0) add(AxisNumber(mark.value, PointLabelFormat(model, drawn, mark.point)));
    if ((bits & kPercent) != 0) {
        const double whole = IsPie(kind) ? sums.seriesWhole[series.series] : sums.size[mark.point];
        // A whole of 0 has no shares, so the piece is left out instead of dividing by it.
        if (whole > 0) add(AxisNumber(Held(mark.value) / 2 / whole, u"0%"));
    }
    if ((bits & kTotal) != 0) add(AxisNumber(sums.total[mark.point] * 2, PointLabelFormat(model, drawn, mark.point)));
    return text;
}

}  // namespace

void DrawDataLabels(ChartPainter& painter, const ChartModel& model, ChartKind kind, const PlotMarks& marks,
                    int32_t textHeight) {
    const bool any = std::any_of(marks.series.begin(), marks.series.end(), [&](const SeriesMarks& series) {
        return model.series[series.series].decorations.labelKinds != 0;
    });
    if (!any) return;
    const Sums sums(model, marks);
    const int32_t height = std::max(1, textHeight * 4 / 5);
    const int32_t gap = std::max(1, textHeight / 5);
    for (const SeriesMarks& series : marks.series) {
        const uint8_t bits = model.series[series.series].decorations.labelKinds;
        if (bits == 0) continue;
        const int32_t orientation = model.series[series.series].decorations.labelOrientation;
        // One entry for each point, so that spans[i] can be read below; on a pie they are all
        // empty.
        const auto spans = IsPie(kind) ? std::vector<std::optional<BarSpan>>(series.points.size())
                                       : ValueErrorBarSpans(model, series, marks.plot);
        for (size_t i = 0; i < series.points.size(); ++i) {
            const PointMark& mark = series.points[i];
            const std::u16string text = LabelText(model, kind, series, mark, bits, sums);
            gfx::Point at = mark.at;
            uint32_t alignment = gfx::text_align::kCentre | gfx::text_align::kMiddle;
            if (IsPie(kind)) {
                // Inside the slice.
            } else if (mark.value < 0 && kind != ChartKind::kRadar) {
                // Under a point below zero (a bar's lower end), past its error bar.
                at.y = (spans[i] ? std::max(mark.at.y, spans[i]->bottom) : mark.at.y) + gap;
                alignment = gfx::text_align::kCentre | gfx::text_align::kTop;
            } else {
                // The y grows downwards, so the smaller one is higher: a mark at 100 with a bar up
                // to 80 and a gap of 2 puts the text's bottom at 78.
                at.y = (spans[i] ? std::min(mark.at.y, spans[i]->top) : mark.at.y) - gap;
                alignment = gfx::text_align::kCentre | gfx::text_align::kBottom;
            }
            // Named before the area and the text, which belong to this label.
            painter.Mark({ChartElementKind::kDataLabels, static_cast<int32_t>(series.series), static_cast<int32_t>(mark.point)});
            if (!text.empty()) painter.MarkArea(OrientedTextBox(at, text, height, alignment, orientation));
            painter.OrientedText(at, text, height, alignment, kLabelColour, orientation);
        }
    }
}

}  // namespace plat::chart
