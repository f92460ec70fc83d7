// The chart's members of its elements: the sub group, the selection, the additional texts, the
// category axis and the subtitle added.
#include <string>

#include "chartserver/chart_axis_object.h"
#include "chartserver/chart_element_objects.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_selection.h"
#include "chartserver/chart_series_objects.h"
#include "chartserver/chart_values.h"
#include "platform/chart/chart_model.h"

namespace kchart {

// The sub group is there only while some series has group number 2, so without one the result is
// left as it came.
void CChartObject::GetSubGroup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (SeriesOfGroup(document_->Model(), 2).empty()) return;
    SetResultObject(result, kelto::AdoptDispatch(new CChartGroupObject(document_, 2)));
}

// ElementObject gives null when nothing is selected or when the selected element has since left
// the chart; the result then stays unset.
void CChartObject::GetSelection(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const auto element = ElementObject(document_, document_->selection)) SetResultObject(result, element);
}

void CChartObject::GetLabels(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CAdditionalTextsObject(document_)));
}

// The X axis comes first and the category axis stands in for it. The second HasAxis test covers a
// chart type with neither, where the result is left alone.
void CChartObject::GetCategoryAxis(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const int32_t type = document_->Model().type;
    const int32_t axis = HasAxis(type, kXAxis, 1) ? kXAxis : kCategoryAxis;
    if (!HasAxis(type, axis, 1)) return;
    SetResultObject(result, kelto::AdoptDispatch(new CChartAxisObject(document_, axis)));
}

// The whole subtitle is replaced, so a second call overwrites the first text, and the subtitle is
// shown again.
void CChartObject::AddSubTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = IsOmitted(args, 0) ? std::u16string(u"サブタイトル") : ModelText(*args.GetItem(0));
    document_->Edit([&](plat::chart::ChartModel& model) { model.subTitle = {text, true}; });
    SetResultObject(result, kelto::AdoptDispatch(new CChartLabelObject(document_, CChartLabelObject::Which::kSubTitle)));
}

}  // namespace kchart
