// The look slots of the chart's elements, and the BORDER and INTERIOR members that give them.
#include "chartserver/chart_element_looks.h"

#include "chartserver/chart_look_objects.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_series_objects.h"
#include "chartserver/chart_values.h"
#include "chartserver/series_decorations.h"
#include "platform/chart/chart_model.h"

namespace kchart {
namespace {

using plat::chart::LookElement;
using plat::chart::ChartModel;
using plat::chart::ElementLook;

// Reaches one entry of the model's elementLooks, using the element's enum value as the index. It
// keeps the index and not a reference, so it still finds the right look after an undo or a load
// has replaced the model.
class ElementSlot final : public LookSlot {
public:
    ElementSlot(std::shared_ptr<ChartDocument> document, LookElement element)
        : document_(std::move(document)), element_(static_cast<size_t>(element)) {}
    const ElementLook& Look() const override { return document_->Model().elementLooks[element_]; }
    void Change(const std::function<void(ElementLook&)>& change) override {
        // The reference given to change is good only during the call; it points into the model
        // being edited.
        document_->Edit([&](ChartModel& model) { change(model.elementLooks[element_]); });
    }

private:
    std::shared_ptr<ChartDocument> document_;
    size_t element_;
};

// Reaches a series' look by the series' position. If the list of series changes, the slot means
// whichever series then stands at that index, and with none there it raises the error.
class SeriesSlot final : public LookSlot {
public:
    SeriesSlot(std::shared_ptr<ChartDocument> document, size_t index) : document_(std::move(document)), index_(index) {}
    const ElementLook& Look() const override { return Checked().look; }
    void Change(const std::function<void(ElementLook&)>& change) override {
        // Checks before Edit because the lambda indexes the list without a test of its own, and
        // because a refused change must not tell the listener.
        static_cast<void>(Checked());
        document_->Edit([&](ChartModel& model) { change(model.series[index_].look); });
    }

private:
    // The bounds are tested on every call, as the series may have gone since the slot was made:
    // with 2 series, index 1 passes and index 2 raises. The reference returned points into the
    // model, so it should not be kept across an edit.
    const plat::chart::ChartSeries& Checked() const {
        if (index_ >= document_->Model().series.size()) RaiseInvalidCall();
        return document_->Model().series[index_];
    }
    std::shared_ptr<ChartDocument> document_;
    size_t index_;
};

// The element a label object stands for; the axis titles have none of their own.
LookElement LabelElement(CChartLabelObject::Which which) {
    // The unit labels of the axes end in the default case too, like the axis titles.
    // RaiseInvalidCall must not return, since no value follows it.
    switch (which) {
        case CChartLabelObject::Which::kTitle: return LookElement::kTitle;
        case CChartLabelObject::Which::kSubTitle: return LookElement::kSubTitle;
        case CChartLabelObject::Which::kLegend: return LookElement::kLegend;
        default: RaiseInvalidCall();
    }
}

}  // namespace

std::shared_ptr<LookSlot> ChartElementLook(std::shared_ptr<ChartDocument> document, LookElement element) {
    return std::make_shared<ElementSlot>(std::move(document), element);
}

// The index is not checked here. A slot for a missing series can be made and raises the error at
// its first Look or Change.
std::shared_ptr<LookSlot> SeriesLook(std::shared_ptr<ChartDocument> document, size_t index) {
    return std::make_shared<SeriesSlot>(std::move(document), index);
}

// The border object takes over the slot, and the slot shares the document, so the chart's state
// lives on while a caller holds the border.
void SetBorderResult(kelto::CMacroValue& result, std::shared_ptr<LookSlot> slot) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartBorderObject(std::move(slot))));
}

void SetInteriorResult(kelto::CMacroValue& result, std::shared_ptr<LookSlot> slot) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartInteriorObject(std::move(slot))));
}

void CChartObject::GetBorder(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetBorderResult(result, ChartElementLook(document_, LookElement::kChartArea));
}

void CChartObject::GetInterior(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetInteriorResult(result, ChartElementLook(document_, LookElement::kChartArea));
}

void CPlotAreaObject::GetBorder(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetBorderResult(result, ChartElementLook(document_, LookElement::kPlotArea));
}

void CPlotAreaObject::GetInterior(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetInteriorResult(result, ChartElementLook(document_, LookElement::kPlotArea));
}

// LabelElement runs before the slot and the border object are made, so a label without a look
// raises the error with result still untouched.
void CChartLabelObject::GetBorder(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetBorderResult(result, ChartElementLook(document_, LabelElement(which_)));
}

void CChartLabelObject::GetInterior(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetInteriorResult(result, ChartElementLook(document_, LabelElement(which_)));
}

void CSeriesObject::GetBorder(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetBorderResult(result, SeriesLook(document_, Checked()));
}

// The series interior's kind, pattern, gradation and picture (its COLOR is the series' colour).
void CInteriorObject::GetInteriorType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(place_.Series().look.interior.interiorType);
}

void CInteriorObject::PutInteriorType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Converted before the slot is asked to change anything, so a failed conversion makes no edit.
    const int32_t type = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    // The slot is made for this one change and dropped after it; what lasts is the value in the
    // model.
    SeriesLook(place_.Document(), place_.Index())->Change([&](ElementLook& look) { look.interior.interiorType = type; });
}

// The pattern, gradation and picture objects each get a slot of their own on the same series. They
// need no link to each other, since each slot reads and edits the one look in the model.
void CInteriorObject::GetPattern(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartPatternObject(SeriesLook(place_.Document(), place_.Index()))));
}

void CInteriorObject::GetGradation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartGradationObject(SeriesLook(place_.Document(), place_.Index()))));
}

void CInteriorObject::GetPicture(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartPictureObject(SeriesLook(place_.Document(), place_.Index()))));
}

}  // namespace kchart
