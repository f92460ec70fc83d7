// The value formats of a series, its points and its labels (value_formats.h).
#include <string>

#include "chartserver/chart_element_objects.h"
#include "chartserver/chart_series_objects.h"
#include "chartserver/chart_values.h"
#include "chartserver/series_decorations.h"
#include "chartserver/value_formats.h"
#include "platform/chart/chart_axes.h"
#include "platform/chart/chart_model.h"

namespace kchart {

// Gives a copy, so nothing done to it reaches the model. A point is checked against the model's
// point count and not against pointFormats, which is filled only as far as formats were given.
// With 5 points and 2 stored formats, point 1 gives its own, point 3 gives an empty one and point
// 5 raises the error.
plat::chart::ValueFormat ValueFormatPlace::Current() const {
    const plat::chart::ChartModel& model = document_->Model();
    if (series_ >= model.series.size()) RaiseInvalidCall();
    const plat::chart::ChartSeries& series = model.series[series_];
    if (!point_) return series.format;
    if (*point_ >= plat::chart::PointCount(model)) RaiseInvalidCall();
    return *point_ < series.pointFormats.size() ? series.pointFormats[*point_] : plat::chart::ValueFormat();
}

void ValueFormatPlace::Change(const std::function<void(plat::chart::ValueFormat&)>& change) const {
    // The copy is dropped; the call is for its checks, as the edit below indexes without any.
    static_cast<void>(Current());
    document_->Edit([&](plat::chart::ChartModel& model) {
        plat::chart::ChartSeries& series = model.series[series_];
        if (!point_) return change(series.format);
        // A point is within the model's point bound, so the formats stay within it too.
        if (series.pointFormats.size() <= *point_) series.pointFormats.resize(*point_ + 1);
        // With 2 formats stored and point 3 to change, the vector has grown to 4. Entry 2 is an
        // empty format, which is what Current gave for that point before, so the growth does not
        // alter its neighbours.
        change(series.pointFormats[*point_]);
    });
}

void ValueFormatPlace::GetNumberFormat(kelto::CMacroValue& result) const { SetResultText(result, Current().numberFormat); }

// The text is taken from the argument before Change, so an error there leaves the format as it
// was. Only numberFormat is replaced; the linked flag keeps its value.
void ValueFormatPlace::PutNumberFormat(const kelto::CMacroArgs& args) const {
    const std::u16string format = PutModelText(args);
    Change([&](plat::chart::ValueFormat& kept) { kept.numberFormat = format; });
}

void ValueFormatPlace::GetCellFormatLinked(kelto::CMacroValue& result) const { result.SetBool(Current().cellFormatLinked); }

// Changes the flag alone and keeps the number format text, so turning the link on does not discard
// it.
void ValueFormatPlace::PutCellFormatLinked(const kelto::CMacroArgs& args) const {
    const bool linked = PutBool(args);
    Change([&](plat::chart::ValueFormat& kept) { kept.cellFormatLinked = linked; });
}

// Makes a place for the length of the call, without a point so that it means the series' own
// format. index_ is passed unchecked because Current does the range check.
void CSeriesObject::GetNumberFormat(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ValueFormatPlace(document_, index_).GetNumberFormat(result);
}

void CSeriesObject::PutNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ValueFormatPlace(document_, index_).PutNumberFormat(args);
}

void CSeriesObject::GetCellFormatLinked(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ValueFormatPlace(document_, index_).GetCellFormatLinked(result);
}

void CSeriesObject::PutCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ValueFormatPlace(document_, index_).PutCellFormatLinked(args);
}

// A point without a format of its own reads as the empty one here, not as the series' format.
void CChartPointObject::GetNumberFormat(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ValueFormatPlace(document_, series_, point_).GetNumberFormat(result);
}

// Stores the format under the point, leaving the series' own format and those of other points
// alone.
void CChartPointObject::PutNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ValueFormatPlace(document_, series_, point_).PutNumberFormat(args);
}

void CChartPointObject::GetCellFormatLinked(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ValueFormatPlace(document_, series_, point_).GetCellFormatLinked(result);
}

void CChartPointObject::PutCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ValueFormatPlace(document_, series_, point_).PutCellFormatLinked(args);
}

// Labels have no format of their own: this reads the series' format, so it gives the same text
// whichever label kind the object covers.
void CDataLabelsObject::GetNumberFormat(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Check();
    ValueFormatPlace(place_.Document(), place_.Index()).GetNumberFormat(result);
}

void CDataLabelsObject::PutNumberFormat(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Needed because the place below checks only the series: without it, labels already deleted
    // could still change the series' format.
    Check();
    ValueFormatPlace(place_.Document(), place_.Index()).PutNumberFormat(args);
}

void CDataLabelsObject::GetCellFormatLinked(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Check();
    ValueFormatPlace(place_.Document(), place_.Index()).GetCellFormatLinked(result);
}

// The change is seen through the series and its other labels too, as they share one format.
void CDataLabelsObject::PutCellFormatLinked(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Check();
    ValueFormatPlace(place_.Document(), place_.Index()).PutCellFormatLinked(args);
}

}  // namespace kchart
