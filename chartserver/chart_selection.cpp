/*
 * Turns a click on the chart into the selected element, and an element into the automation object
 * that stands for it. SelectAt hit-tests the model and leaves a small record of kind, index, point
 * and part in the document. That record can outlive what it names, since series and titles may go
 * while it is held, so ElementObject first asks IsInChart whether it still matches the model and
 * only then builds the object.
 */
#include "chartserver/chart_selection.h"

#include <algorithm>

#include "chartserver/chart_axis_object.h"
#include "chartserver/chart_element_objects.h"
#include "chartserver/chart_look_objects.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_series_objects.h"
#include "chartserver/series_decorations.h"
#include "platform/chart/chart_axes.h"
#include "platform/chart/chart_hit_test.h"
#include "platform/chart/chart_kinds.h"
#include "platform/chart/series_decorations.h"

namespace kchart {
namespace {

using plat::chart::ChartElement;
using plat::chart::ChartElementKind;
using plat::chart::ChartModel;

// A type counts as scatter when it has an X axis, so no type numbers are listed here.
bool IsScatterType(int32_t type) { return HasAxis(type, kXAxis, 1); }

// The axis type an axis element stands for in a chart of that type.
int32_t AxisTypeOf(int32_t chartType, ChartElementKind kind) {
    // An element says only value or category axis; the chart type decides the number. A value axis
    // is kYAxis in a scatter chart and kGroupValueAxis in others.
    const bool scatter = IsScatterType(chartType);
    if (kind == ChartElementKind::kCategoryAxis) return scatter ? kXAxis : kCategoryAxis;
    return scatter ? kYAxis : kGroupValueAxis;
}

// Both are needed: a text marked visible but empty counts as not on the chart.
bool Shown(const plat::chart::ChartText& text) { return text.visible && !text.text.empty(); }

// A negative index, such as the -1 SelectAt sets for no point, is out of range.
bool Within(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// Whether the series' decorations hold the part the element names.
bool HasPart(const plat::chart::SeriesDecorations& decorations, const ChartElement& element) {
    // The meaning of part depends on the kind: a slot, 0 or 1, for error bars and trend lines, a
    // line kind for drop lines and thrown spots. A part that is no line kind gives no bit, so bit
    // is tested before it is dereferenced.
    const auto bit = plat::chart::LineKindBit(element.part);
    switch (element.kind) {
        case ChartElementKind::kDataLabels: return decorations.labelKinds != 0;
        case ChartElementKind::kErrorBars: return Within(element.part, 2) && decorations.errorBars[static_cast<size_t>(element.part)].present;
        case ChartElementKind::kTrendLine: return Within(element.part, 2) && decorations.trendLines[static_cast<size_t>(element.part)].present;
        case ChartElementKind::kDropLines: return bit && (decorations.dropLineKinds & *bit) != 0;
        case ChartElementKind::kThrownSpots: return bit && (decorations.thrownSpotKinds & *bit) != 0;
        default: return false;
    }
}

// The object of a series' part (the part is there).
plat::ComPtr<kelto::CDispatchPart> SeriesPart(const std::shared_ptr<ChartDocument>& document, const ChartElement& element) {
    // The casts rely on IsInChart having passed the element, as ElementObject makes sure before it
    // calls here.
    SeriesPlace place(document, static_cast<size_t>(element.index));
    const auto part = static_cast<size_t>(element.part);
    switch (element.kind) {
        case ChartElementKind::kDataLabels: {
            // TYPE gives the first kind the series shows.
            const uint8_t bits = place.Series().decorations.labelKinds;
            const auto& kinds = plat::chart::kDataLabelKinds;
            // The order of kDataLabelKinds decides which kind is first, not the order in which
            // labels were added. The fallback to kinds[0] covers a search that finds nothing;
            // HasPart has already required labelKinds to be nonzero.
            const auto first = std::find_if(kinds.begin(), kinds.end(), [&](int32_t kind) {
                return (bits & *plat::chart::DataLabelBit(kind)) != 0;
            });
            return kelto::AdoptDispatch(new CDataLabelsObject(place, first != kinds.end() ? *first : kinds[0], bits));
        }
        case ChartElementKind::kErrorBars: return kelto::AdoptDispatch(new CErrorBarsObject(place, part));
        case ChartElementKind::kTrendLine: return kelto::AdoptDispatch(new CTrendLineObject(place, part));
        case ChartElementKind::kDropLines:
            return kelto::AdoptDispatch(new CSeriesLinesObject(place, CSeriesLinesObject::Which::kDropLines, element.part));
        // Thrown spots are the one kind left of those ElementObject sends here; another series
        // part would need its own case above this.
        default:
            return kelto::AdoptDispatch(new CSeriesLinesObject(place, CSeriesLinesObject::Which::kThrownSpots, element.part));
    }
}

plat::ComPtr<kelto::CDispatchPart> Label(const std::shared_ptr<ChartDocument>& document, CChartLabelObject::Which which) {
    return kelto::AdoptDispatch(new CChartLabelObject(document, which));
}

}  // namespace

// Selecting a point takes two clicks. With nothing held, a click on point 4 of series 2 selects
// the whole series; a second click there selects point 4, and a click on point 5 then moves
// straight to that point. A click on another series starts again with the whole series.
void SelectAt(ChartDocument& document, plat::gfx::Point point, const plat::gfx::Rect& place) {
    ChartElement hit = plat::chart::HitTestChart(document.Model(), place, point);
    const ChartElement& held = document.selection;
    // The held kind must be checked as well as the index, because data labels, trend lines and
    // additional texts use index too. held refers to the document's own selection, so it is
    // compared before Select replaces it.
    const bool sameSeries = hit.kind == ChartElementKind::kSeries && hit.index == held.index &&
                            (held.kind == ChartElementKind::kSeries || held.kind == ChartElementKind::kPoint);
    if (sameSeries && hit.point >= 0) {
        hit.kind = ChartElementKind::kPoint;
    } else if (plat::chart::IsSeriesPart(hit.kind) && hit.kind != ChartElementKind::kPoint) {
        hit.point = -1;  // the series, or its part as a whole
    }
    document.Select(hit);
}

// Answers from the model as it is now. The switch has no default, so a new element kind needs a
// case here or it counts as not in the chart.
bool IsInChart(const ChartModel& model, const ChartElement& element) {
    switch (element.kind) {
        case ChartElementKind::kNone: return false;
        case ChartElementKind::kPlotArea: return true;
        case ChartElementKind::kSeries: return Within(element.index, model.series.size());
        case ChartElementKind::kPoint:
            // The point is checked against the point count of the whole model, not the values of
            // its own series.
            return Within(element.index, model.series.size()) && Within(element.point, plat::chart::PointCount(model));
        case ChartElementKind::kLegend: return model.legendVisible;
        case ChartElementKind::kTitle: return Shown(model.title);
        case ChartElementKind::kSubTitle: return Shown(model.subTitle);
        case ChartElementKind::kValueAxis:
        // Only the chart type is asked, so an axis counts as present whenever its kind of chart
        // has one.
        case ChartElementKind::kCategoryAxis: return HasAxis(model.type, AxisTypeOf(model.type, element.kind), 1);
        case ChartElementKind::kValueAxisTitle: return Shown(model.valueAxis.title);
        case ChartElementKind::kCategoryAxisTitle: return Shown(model.categoryAxis.title);
        case ChartElementKind::kAdditionalText: return Within(element.index, model.parts.texts.size());
        case ChartElementKind::kValueUnitLabel: return Shown(model.parts.valueLabels.unit);
        case ChartElementKind::kCategoryUnitLabel: return Shown(model.parts.categoryLabels.unit);
        case ChartElementKind::kDataLabels:
        case ChartElementKind::kErrorBars:
        case ChartElementKind::kTrendLine:
        case ChartElementKind::kDropLines:
        case ChartElementKind::kThrownSpots:
            // The index check must come first, since HasPart is given the series at that index.
            return Within(element.index, model.series.size()) &&
                   HasPart(model.series[static_cast<size_t>(element.index)].decorations, element);
    }
    return false;
}

// Gives null for an element that is no longer in the chart, and otherwise a new object on each
// call, so two calls for the same element give two objects on one document.
plat::ComPtr<kelto::CDispatchPart> ElementObject(const std::shared_ptr<ChartDocument>& document, const ChartElement& element) {
    if (!IsInChart(document->Model(), element)) return nullptr;
    // Kinds without an index are cast too, but the value is used just in cases where IsInChart has
    // checked it.
    const auto index = static_cast<size_t>(element.index);
    switch (element.kind) {
        case ChartElementKind::kNone: return nullptr;
        case ChartElementKind::kPlotArea: return kelto::AdoptDispatch(new CPlotAreaObject(document));
        case ChartElementKind::kSeries: return kelto::AdoptDispatch(new CSeriesObject(document, index));
        case ChartElementKind::kPoint:
            return kelto::AdoptDispatch(new CChartPointObject(document, index, static_cast<size_t>(element.point)));
        case ChartElementKind::kLegend: return Label(document, CChartLabelObject::Which::kLegend);
        case ChartElementKind::kTitle: return Label(document, CChartLabelObject::Which::kTitle);
        case ChartElementKind::kSubTitle: return Label(document, CChartLabelObject::Which::kSubTitle);
        case ChartElementKind::kValueAxis:
        case ChartElementKind::kCategoryAxis:
            return kelto::AdoptDispatch(new CChartAxisObject(document, AxisTypeOf(document->Model().type, element.kind)));
        case ChartElementKind::kValueAxisTitle: return Label(document, CChartLabelObject::Which::kValueAxisTitle);
        case ChartElementKind::kCategoryAxisTitle: return Label(document, CChartLabelObject::Which::kCategoryAxisTitle);
        case ChartElementKind::kAdditionalText: return kelto::AdoptDispatch(new CAdditionalTextObject(document, index));
        case ChartElementKind::kValueUnitLabel: return Label(document, CChartLabelObject::Which::kValueUnitLabel);
        case ChartElementKind::kCategoryUnitLabel: return Label(document, CChartLabelObject::Which::kCategoryUnitLabel);
        case ChartElementKind::kDataLabels:
        case ChartElementKind::kErrorBars:
        case ChartElementKind::kTrendLine:
        case ChartElementKind::kDropLines:
        case ChartElementKind::kThrownSpots: return SeriesPart(document, element);
    }
    return nullptr;
}

}  // namespace kchart
