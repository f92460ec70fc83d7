/*
 * Answers calls on a chart's data points, its additional texts and its axes' tick labels. The
 * objects hold the shared document and a position or an axis side, not model data, so each call
 * looks its target up in the model as it now is. Points and texts can go away under an object, so
 * their members test the position first and raise the error when it is out of range. Setters
 * follow one order: check the position where there is one, convert the argument, then Edit, so a
 * refused call changes nothing and sends no notice.
 */
#include "chartserver/chart_element_objects.h"

#include <cstddef>
#include <string>

#include "chartserver/chart_element_types.h"
#include "chartserver/chart_series_objects.h"
#include "chartserver/chart_values.h"
#include "platform/chart/chart_axes.h"
#include "platform/chart/chart_model.h"

namespace kchart {
namespace {

using plat::chart::AdditionalText;
using plat::chart::AxisLabels;
using plat::chart::ChartModel;

// The text that Add uses when the caller gives none.
constexpr char16_t kNewAdditionalText[] = u"表示文字列";

}  // namespace

// Both positions count from 0, and the number of points is asked of the whole model, not of the
// series. With 2 series and 5 points, series 1 with point 4 passes, while series 2 or point 5
// raises the error.
void CChartPointObject::Check() const {
    const ChartModel& model = document_->Model();
    if (series_ >= model.series.size() || point_ >= plat::chart::PointCount(model)) RaiseInvalidCall();
}

void CChartPointObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Check();
    result.SetLong(kPointObjectType);
}

void CChartPointObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Check();
    // Makes a new series object on each call; it names the same series by position, so two parents
    // of one point are different objects over the same data.
    SetResultObject(result, kelto::AdoptDispatch(new CSeriesObject(document_, series_)));
}

void CChartPointObject::GetIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Check();
    // Positions are kept from 0 but answered from 1, so the first point gives 1.
    result.SetLong(static_cast<int32_t>(point_ + 1));
}

void CAdditionalTextsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(document_->Model().parts.texts.size()));
}

void CAdditionalTextsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Callers count from 1. With 3 texts, 1 to 3 pass and 3 becomes index 2, while 0 and 4 raise
    // the error. Values below 1 are ruled out first, so the cast to size_t never sees a negative
    // number.
    if (position < 1 || static_cast<size_t>(position) > document_->Model().parts.texts.size()) RaiseInvalidCall();
    SetResultObject(result, kelto::AdoptDispatch(new CAdditionalTextObject(document_, static_cast<size_t>(position - 1))));
}

void CAdditionalTextsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The size before the edit is the index the new text will have, because it is added at the
    // end; the object answered below relies on that.
    const size_t index = document_->Model().parts.texts.size();
    if (index >= plat::chart::kMaxAdditionalTexts) RaiseInvalidCall();
    AdditionalText text;
    text.text = IsOmitted(args, 0) ? std::u16string(kNewAdditionalText) : ArgumentText(args, 0);
    // The count and the length are both tested before Edit, so a refused Add leaves the list as it
    // was.
    if (text.text.size() > plat::chart::kMaxTextUnits) RaiseInvalidCall();
    document_->Edit([&](ChartModel& model) { model.parts.texts.push_back(std::move(text)); });
    SetResultObject(result, kelto::AdoptDispatch(new CAdditionalTextObject(document_, index)));
}

// Returns the tested index so that getters can use it directly as a subscript. It proves that some
// text stands at that position, not that it is the one the object was made for.
size_t CAdditionalTextObject::Checked() const {
    if (index_ >= document_->Model().parts.texts.size()) RaiseInvalidCall();
    return index_;
}

void CAdditionalTextObject::GetText(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, document_->Model().parts.texts[Checked()].text);
}

void CAdditionalTextObject::PutText(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Taken before the edit because the lambda subscripts the list without a test.
    const size_t index = Checked();
    std::u16string text = PutModelText(args);
    document_->Edit([&](ChartModel& model) { model.parts.texts[index].text = std::move(text); });
}

void CAdditionalTextObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(document_->Model().parts.texts[Checked()].visible ? 1 : 0);
}

void CAdditionalTextObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t index = Checked();
    const bool visible = PutBool(args);
    document_->Edit([&](ChartModel& model) { model.parts.texts[index].visible = visible; });
}

void CAdditionalTextObject::GetLeft(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(document_->Model().parts.texts[Checked()].left);
}

void CAdditionalTextObject::PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t index = Checked();
    // Left and top share the same bounds, 0 to kPartPlaceScale.
    const int32_t left = PutLongWithin(args, 0, plat::chart::kPartPlaceScale);
    document_->Edit([&](ChartModel& model) { model.parts.texts[index].left = left; });
}

void CAdditionalTextObject::GetTop(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(document_->Model().parts.texts[Checked()].top);
}

void CAdditionalTextObject::PutTop(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t index = Checked();
    const int32_t top = PutLongWithin(args, 0, plat::chart::kPartPlaceScale);
    document_->Edit([&](ChartModel& model) { model.parts.texts[index].top = top; });
}

void CAdditionalTextObject::GetOrientation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(document_->Model().parts.texts[Checked()].orientation);
}

void CAdditionalTextObject::PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t index = Checked();
    // Read by the same helper as the tick labels' direction, so both accept the same values.
    const int32_t orientation = PutTextOrientation(args);
    document_->Edit([&](ChartModel& model) { model.parts.texts[index].orientation = orientation; });
}

// Later texts move down one place. With texts A, B and C, deleting A puts B at index 0 and C at
// index 1: an object made for B then reaches C, and the one made for C raises the error.
void CAdditionalTextObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    const size_t index = Checked();
    document_->Edit([&](ChartModel& model) {
        model.parts.texts.erase(model.parts.texts.begin() + static_cast<std::ptrdiff_t>(index));
    });
}

// Does nothing to the chart: the text stays, unlike with Delete.
void CAdditionalTextObject::Release(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CAdditionalTextObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The answer is a constant, but the check makes an object whose text is gone raise the error
    // here as in its other members.
    static_cast<void>(Checked());
    result.SetLong(kAdditionalTextObjectType);
}

// Needs no check, as the labels of both sides are fixed parts of the model and cannot be removed.
void CAxisLabelsObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(kTickLabelsObjectType);
}

void CAxisLabelsObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::chart::ChartParts& parts = document_->Model().parts;
    result.SetBool((categorySide_ ? parts.categoryLabels : parts.valueLabels).visible ? 1 : 0);
}

void CAxisLabelsObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const bool visible = PutBool(args);
    const bool category = categorySide_;
    document_->Edit([&](ChartModel& model) {
        (category ? model.parts.categoryLabels : model.parts.valueLabels).visible = visible;
    });
}

void CAxisLabelsObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const plat::chart::ChartParts& parts = document_->Model().parts;
    result.SetLong((categorySide_ ? parts.categoryLabels : parts.valueLabels).type);
}

void CAxisLabelsObject::PutType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Converted and held to 0-255 before the edit, so a refused value leaves the old type in
    // place.
    const int32_t type = PutLongWithin(args, 0, 255);
    const bool category = categorySide_;
    document_->Edit([&](ChartModel& model) { (category ? model.parts.categoryLabels : model.parts.valueLabels).type = type; });
}

// Takes a document and a side instead of being a member, so that the axis object and the tick
// labels object read the same field through one function.
void GetTickLabelOrientation(const ChartDocument& document, bool categorySide, kelto::CMacroValue& result) {
    const plat::chart::ChartParts& parts = document.Model().parts;
    result.SetLong((categorySide ? parts.categoryLabels : parts.valueLabels).orientation);
}

// The direction is read from args before Edit starts; the edit then touches the labels of the one
// side and leaves the other's alone.
void PutTickLabelOrientation(ChartDocument& document, bool categorySide, const kelto::CMacroArgs& args) {
    const int32_t orientation = PutTextOrientation(args);
    document.Edit([&](ChartModel& model) {
        (categorySide ? model.parts.categoryLabels : model.parts.valueLabels).orientation = orientation;
    });
}

void CAxisLabelsObject::GetOrientation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    GetTickLabelOrientation(*document_, categorySide_, result);
}

void CAxisLabelsObject::PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PutTickLabelOrientation(*document_, categorySide_, args);
}

}  // namespace kchart
