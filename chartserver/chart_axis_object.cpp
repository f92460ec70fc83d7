/*
 * Hands a caller an axis object when the chart's kind has the axis asked for, and lets that object
 * read and change the axis's title and number format. HasAxis decides from the chart type, axis
 * type and group; GetAxis asks it and builds an object that holds the shared document and the axis
 * type. No axis data is copied into the object, so a read sees the model as it stands and a change
 * goes through the document's Edit, which tells of it.
 */
#include "chartserver/chart_axis_object.h"

#include <optional>
#include <string>

#include "chartserver/chart_object.h"
#include "chartserver/chart_values.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_kinds.h"

namespace kchart {
namespace {

using plat::chart::ChartKind;
using plat::chart::ChartModel;

bool IsScatter(ChartKind kind) {
    return kind == ChartKind::kScatterPairs || kind == ChartKind::kScatterSharedX || kind == ChartKind::kScatter3D;
}

}  // namespace

// A type number without a kind has no axes. Scatter kinds are settled before the category test, so
// 2028 is false for a scatter chart while 1 is true, and in group 2 both are false.
bool HasAxis(int32_t chartType, int32_t axisType, int32_t group) {
    const std::optional<ChartKind> kind = plat::chart::KindOfType(chartType);
    if (!kind || group != 1) return false;
    if (IsScatter(*kind)) return axisType == kXAxis || axisType == kYAxis;
    if (!plat::chart::UsesCategoryAxis(*kind)) return false;
    return axisType == kCategoryAxis || axisType == kGroupValueAxis;
}

void CChartObject::GetAxis(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t type = args.GetItem(0)->ToLong();
    const int32_t group = IsOmitted(args, 1) ? 1 : args.GetItem(1)->ToLong();
    // An axis the chart lacks is not an error: result is left untouched. The test is made here and
    // not again by the object's members.
    if (!HasAxis(document_->Model().type, type, group)) return;
    SetResultObject(result, kelto::AdoptDispatch(new CChartAxisObject(document_, type)));
}

void CChartAxisObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(type_); }

void CChartAxisObject::GetAxisGroup(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(1); }

void CChartAxisObject::GetTitle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const ChartModel& model = document_->Model();
    // The text alone decides; a title that has text but is not shown still gets its object.
    if ((IsCategorySide() ? model.categoryAxis : model.valueAxis).title.text.empty()) return;
    const auto which = IsCategorySide() ? CChartLabelObject::Which::kCategoryAxisTitle : CChartLabelObject::Which::kValueAxisTitle;
    SetResultObject(result, kelto::AdoptDispatch(new CChartLabelObject(document_, which)));
}

void CChartAxisObject::AddTitle(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = IsOmitted(args, 0) ? std::u16string(u"軸タイトル") : ModelText(*args.GetItem(0));
    const bool category = IsCategorySide();
    document_->Edit([&](ChartModel& model) { (category ? model.categoryAxis : model.valueAxis).title = {text, true}; });
    // GetTitle ignores args and reads the edited model, so an empty text leaves result unset.
    GetTitle(args, result);
}

void CChartAxisObject::GetNumberFormat(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const ChartModel& model = document_->Model();
    SetResultText(result, (IsCategorySide() ? model.categoryAxis : model.valueAxis).numberFormat);
}

void CChartAxisObject::PutNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Converted before Edit, so an error raised here leaves the model unchanged and nobody told.
    const std::u16string format = PutModelText(args);
    const bool category = IsCategorySide();
    document_->Edit([&](ChartModel& model) { (category ? model.categoryAxis : model.valueAxis).numberFormat = format; });
}

}  // namespace kchart
