// The chart's series reached from the chart itself, as from its main group.
#include "chartserver/chart_object.h"
#include "chartserver/chart_series_objects.h"

namespace kchart {

void CChartObject::GetSeriesCollection(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    auto* const group = new CChartGroupObject(document_);
    const auto held = kelto::AdoptDispatch(group);
    group->GetSeriesCollection(args, result);
}

}  // namespace kchart
