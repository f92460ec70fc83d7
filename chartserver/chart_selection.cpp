#include "chartserver/chart_selection.h"

#include "chartserver/chart_axis_object.h"
#include "chartserver/chart_element_objects.h"
#include "chartserver/chart_look_objects.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_series_objects.h"
#include "platform/chart/chart_axes.h"
#include "platform/chart/chart_hit_test.h"
#include "platform/chart/chart_kinds.h"

namespace kchart {
namespace {

using plat::chart::ChartElement;
using plat::chart::ChartElementKind;
using plat::chart::ChartModel;

bool IsScatterType(int32_t type) { return HasAxis(type, kXAxis, 1); }

// The axis type an axis element stands for in a chart of that type.
int32_t AxisTypeOf(int32_t chartType, ChartElementKind kind) {
    const bool scatter = IsScatterType(chartType);
    if (kind == ChartElementKind::kCategoryAxis) return scatter ? kXAxis : kCategoryAxis;
    return scatter ? kYAxis : kGroupValueAxis;
}

bool Shown(const plat::chart::ChartText& text) { return text.visible && !text.text.empty(); }

bool Within(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

plat::ComPtr<kelto::CDispatchPart> Label(const std::shared_ptr<ChartDocument>& document, CChartLabelObject::Which which) {
    return kelto::AdoptDispatch(new CChartLabelObject(document, which));
}

}  // namespace

void SelectAt(ChartDocument& document, plat::gfx::Point point, const plat::gfx::Rect& place) {
    ChartElement hit = plat::chart::HitTestChart(document.Model(), place, point);
    const ChartElement& held = document.selection;
    const bool sameSeries = hit.kind == ChartElementKind::kSeries && hit.index == held.index &&
                            (held.kind == ChartElementKind::kSeries || held.kind == ChartElementKind::kPoint);
    if (sameSeries && hit.point >= 0) {
        hit.kind = ChartElementKind::kPoint;
    } else if (hit.kind == ChartElementKind::kSeries) {
        hit.point = -1;
    }
    document.selection = hit;
}

bool IsInChart(const ChartModel& model, const ChartElement& element) {
    switch (element.kind) {
        case ChartElementKind::kNone: return false;
        case ChartElementKind::kPlotArea: return true;
        case ChartElementKind::kSeries: return Within(element.index, model.series.size());
        case ChartElementKind::kPoint:
            return Within(element.index, model.series.size()) && Within(element.point, plat::chart::PointCount(model));
        case ChartElementKind::kLegend: return model.legendVisible;
        case ChartElementKind::kTitle: return Shown(model.title);
        case ChartElementKind::kSubTitle: return Shown(model.subTitle);
        case ChartElementKind::kValueAxis:
        case ChartElementKind::kCategoryAxis: return HasAxis(model.type, AxisTypeOf(model.type, element.kind), 1);
        case ChartElementKind::kValueAxisTitle: return Shown(model.valueAxis.title);
        case ChartElementKind::kCategoryAxisTitle: return Shown(model.categoryAxis.title);
        case ChartElementKind::kAdditionalText: return Within(element.index, model.parts.texts.size());
        case ChartElementKind::kValueUnitLabel: return Shown(model.parts.valueLabels.unit);
        case ChartElementKind::kCategoryUnitLabel: return Shown(model.parts.categoryLabels.unit);
    }
    return false;
}

plat::ComPtr<kelto::CDispatchPart> ElementObject(const std::shared_ptr<ChartDocument>& document, const ChartElement& element) {
    if (!IsInChart(document->Model(), element)) return nullptr;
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
    }
    return nullptr;
}

}  // namespace kchart
