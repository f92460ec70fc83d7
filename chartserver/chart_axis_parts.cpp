// The axis's element members: its object type, tick labels and their direction, unit label and class settings.
#include <string>

#include "chartserver/chart_axis_object.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_element_objects.h"
#include "chartserver/chart_element_types.h"
#include "chartserver/chart_values.h"
#include "platform/chart/chart_model.h"

namespace kchart {

void CChartAxisObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(IsCategorySide() ? kCategoryAxisObjectType : kValueAxisObjectType);
}

// The labels object is given the side, not the type number, so the category and X axes lead to one
// set of labels and the value and Y axes to the other.
void CChartAxisObject::GetLabels(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CAxisLabelsObject(document_, IsCategorySide())));
}

void CChartAxisObject::GetAttachLabel(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::chart::ChartParts& parts = document_->Model().parts;
    // As with the axis title, an empty text means there is no label and result stays as it was;
    // whether the label is shown is not asked.
    if ((IsCategorySide() ? parts.categoryLabels : parts.valueLabels).unit.text.empty()) return;
    const auto which = IsCategorySide() ? CChartLabelObject::Which::kCategoryUnitLabel : CChartLabelObject::Which::kValueUnitLabel;
    SetResultObject(result, kelto::AdoptDispatch(new CChartLabelObject(document_, which)));
}

void CChartAxisObject::AddAttachLabel(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = IsOmitted(args, 0) ? std::u16string(u"(単位:)") : ModelText(*args.GetItem(0));
    const bool category = IsCategorySide();
    // Text and shown flag are replaced together, so adding to an axis that already has a unit
    // label overwrites its text and shows it again.
    document_->Edit([&](plat::chart::ChartModel& model) {
        (category ? model.parts.categoryLabels : model.parts.valueLabels).unit = {text, true};
    });
    // Must follow the edit: before it, an axis without a unit text would give no object. An empty
    // text given by the caller still ends with none.
    GetAttachLabel(args, result);
}

void CChartAxisObject::GetOrientation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    GetTickLabelOrientation(*document_, IsCategorySide(), result);
}

// The document is passed by reference because the edit is finished within the call; nothing keeps
// it afterwards.
void CChartAxisObject::PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutTickLabelOrientation(*document_, IsCategorySide(), args);
}

void CChartAxisObject::GetCellFormatLinked(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::chart::ChartParts& parts = document_->Model().parts;
    result.SetBool((IsCategorySide() ? parts.categoryLabels : parts.valueLabels).cellFormatLinked ? 1 : 0);
}

void CChartAxisObject::PutCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool linked = PutBool(args);
    const bool category = IsCategorySide();
    // Sets the flag alone. The axis's numberFormat stays as it is, so turning the link on and off
    // again loses no format.
    document_->Edit([&](plat::chart::ChartModel& model) {
        (category ? model.parts.categoryLabels : model.parts.valueLabels).cellFormatLinked = linked;
    });
}

void CChartAxisObject::GetClassType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Passes for types 2028 and 1, since both are on the category side; 2044 and 2 raise the error
    // before result is touched.
    if (!IsCategorySide()) RaiseInvalidCall();
    result.SetLong(document_->Model().parts.categoryLabels.classType);
}

void CChartAxisObject::PutClassType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (!IsCategorySide()) RaiseInvalidCall();
    // The side is checked first, then the value, and only then is the model edited, so a refused
    // call leaves no change and sends no notice.
    const int32_t classType = PutLongWithin(args, 0, 255);
    document_->Edit([&](plat::chart::ChartModel& model) { model.parts.categoryLabels.classType = classType; });
}

void CChartAxisObject::GetDisplayFurtherClass(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (!IsCategorySide()) RaiseInvalidCall();
    result.SetBool(document_->Model().parts.categoryLabels.displayFurtherClass ? 1 : 0);
}

void CChartAxisObject::PutDisplayFurtherClass(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Putting is refused on the value side just as getting is; without this a value axis would
    // change the category axis's setting.
    if (!IsCategorySide()) RaiseInvalidCall();
    const bool further = PutBool(args);
    document_->Edit([&](plat::chart::ChartModel& model) { model.parts.categoryLabels.displayFurtherClass = further; });
}

}  // namespace kchart
