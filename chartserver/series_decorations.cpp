/*
 * Carries out the members of the objects that stand for parts of a chart series. None of them
 * holds chart data: each keeps a SeriesPlace and a selector, such as label bits or a trend line
 * index, and goes back to the document's model on each call. Reads pass through
 * SeriesPlace::Series and changes through the document's Edit, mostly by way of SeriesPlace::Edit.
 * Since an object can outlive its part, members that use the part first test its mask bit or
 * present flag, while PARENT needs only the series.
 */
#include "chartserver/series_decorations.h"

#include <cmath>

#include "chartserver/chart_element_types.h"
#include "chartserver/chart_series_objects.h"
#include "chartserver/chart_values.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_model.h"

namespace kchart {
namespace {

using plat::chart::SeriesDecorations;

// Refuses NaN and both infinities, so a setter that calls this first cannot store them in the
// model.
double FiniteNumber(const kelto::CMacroValue& value) {
    const double number = kelto::Dereferenced(value).ToDouble();
    if (!std::isfinite(number)) RaiseInvalidCall();
    return number;
}

}  // namespace

// The position is looked up anew on each call, so the object follows the place and not a given
// series: if an earlier series is removed, index_ names the one that moved into its place. The
// reference points into the model, so read from it before the next edit rather than keep it.
const plat::chart::ChartSeries& SeriesPlace::Series() const {
    const auto& series = document_->Model().series;
    if (index_ >= series.size()) RaiseInvalidCall();
    return series[index_];
}

void SeriesPlace::Edit(const std::function<void(SeriesDecorations&)>& change) const {
    // Called for its range check alone. The change below indexes the vector unchecked, so a
    // missing series has to raise its error before the document's edit begins.
    static_cast<void>(Series());
    document_->Edit([&](plat::chart::ChartModel& model) { change(model.series[index_].decorations); });
}

void SeriesPlace::SetResultSeries(kelto::CMacroValue& result) const {
    static_cast<void>(Series());
    SetResultObject(result, kelto::AdoptDispatch(new CSeriesObject(document_, index_)));
}

// The object may cover several kinds, and it stays valid while one of them is shown. With bits_
// 0b011 and labelKinds 0b010 the and gives 0b010, which passes; with labelKinds 0b100 it gives 0
// and raises.
void CDataLabelsObject::Check() const {
    if ((place_.Series().decorations.labelKinds & bits_) == 0) RaiseInvalidCall();
}

void CDataLabelsObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Check();
    result.SetLong(kind_);
}

void CDataLabelsObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    Check();
    // Clears all the kinds this object covers and keeps the rest: labelKinds 0b111 with bits_
    // 0b011 leaves 0b100. The cast brings the complement, which is an int, back to eight bits. A
    // second Delete then fails in Check.
    place_.Edit([&](SeriesDecorations& decorations) { decorations.labelKinds &= static_cast<uint8_t>(~bits_); });
}

// No Check here: the parent can still be had after the labels are deleted, as long as the series
// is there.
void CDataLabelsObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { place_.SetResultSeries(result); }

void CDataLabelsObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Check();
    result.SetLong(kDataLabelsObjectType);
}

void CDataLabelsObject::GetOrientation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Check();
    result.SetLong(place_.Series().decorations.labelOrientation);
}

void CDataLabelsObject::PutOrientation(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Check();
    // Read before the edit, so a refused direction leaves the model unchanged.
    const int32_t orientation = PutTextOrientation(args);
    place_.Edit([&](SeriesDecorations& decorations) { decorations.labelOrientation = orientation; });
}

// The gate for the error-bar members: readers take their value from its result, and Change calls
// it before writing.
const plat::chart::ErrorBarSet& CErrorBarsObject::Bars() const {
    const plat::chart::ErrorBarSet& bars = place_.Series().decorations.errorBars[set_];
    if (!bars.present) RaiseInvalidCall();
    return bars;
}

// Without the test, a setter on a deleted set would fill fields of absent bars, and a later
// AddErrorBars, which sets only the flag, would bring them to light. The setters convert their
// argument before they come here, so a bad argument is reported ahead of a missing set.
void CErrorBarsObject::Change(const std::function<void(plat::chart::ErrorBarSet&)>& change) {
    static_cast<void>(Bars());
    place_.Edit([&](SeriesDecorations& decorations) { change(decorations.errorBars[set_]); });
}

void CErrorBarsObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Bars().type); }

void CErrorBarsObject::PutType(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t type = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    Change([&](plat::chart::ErrorBarSet& bars) { bars.type = type; });
}

void CErrorBarsObject::GetAmount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(Bars().amount); }

void CErrorBarsObject::PutAmount(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const double amount = FiniteNumber(*args.GetPutValue());
    Change([&](plat::chart::ErrorBarSet& bars) { bars.amount = amount; });
}

void CErrorBarsObject::GetStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Bars().style); }

void CErrorBarsObject::PutStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t style = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    Change([&](plat::chart::ErrorBarSet& bars) { bars.style = style; });
}

void CErrorBarsObject::GetCapWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetDouble(Bars().capWidth); }

void CErrorBarsObject::PutCapWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const double width = FiniteNumber(*args.GetPutValue());
    Change([&](plat::chart::ErrorBarSet& bars) { bars.capWidth = width; });
}

// Replaces the whole set, so type, amount, style and cap width go along with the flag, and bars
// added again start from defaults. It relies on a default ErrorBarSet not being present.
void CErrorBarsObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    Change([](plat::chart::ErrorBarSet& bars) { bars = plat::chart::ErrorBarSet(); });
}

void CErrorBarsObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { place_.SetResultSeries(result); }

void CErrorBarsObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    static_cast<void>(Bars());
    result.SetLong(kErrorBarsObjectType);
}

// One choice of field serves reading and writing. Writers pass the model's decorations inside an
// edit; readers pass a local copy, as Check does.
uint8_t& CSeriesLinesObject::MaskOf(SeriesDecorations& decorations, Which which) {
    return which == Which::kDropLines ? decorations.dropLineKinds : decorations.thrownSpotKinds;
}

void CSeriesLinesObject::Check() const {
    SeriesDecorations decorations = place_.Series().decorations;
    // The dereference relies on kind_ having a bit, which LineKindOf made sure of before the
    // object was created.
    if ((MaskOf(decorations, which_) & *plat::chart::LineKindBit(kind_)) == 0) RaiseInvalidCall();
}

void CSeriesLinesObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Check();
    result.SetLong(kind_);
}

// Removes this line kind alone. Other kinds in the same mask stay, and so does the other mask:
// deleting drop lines does not touch thrown spots.
void CSeriesLinesObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    Check();
    const uint8_t bit = *plat::chart::LineKindBit(kind_);
    place_.Edit([&](SeriesDecorations& decorations) { MaskOf(decorations, which_) &= static_cast<uint8_t>(~bit); });
}

void CSeriesLinesObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { place_.SetResultSeries(result); }

void CSeriesLinesObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    Check();
    result.SetLong(which_ == Which::kDropLines ? kDropLinesObjectType : kThrownSpotsObjectType);
}

// Raises for an absent line, so the members that call it need no flag test of their own.
const plat::chart::TrendLine& CTrendLineObject::Line() const {
    const plat::chart::TrendLine& line = place_.Series().decorations.trendLines[line_];
    if (!line.present) RaiseInvalidCall();
    return line;
}

void CTrendLineObject::GetPeriod(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Line().period); }

void CTrendLineObject::PutPeriod(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Comes before the argument is read, so on a deleted line this error wins over a bad period.
    // Edit itself checks only the series, not the trend line.
    static_cast<void>(Line());
    const int32_t period = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    if (period < 1 || period > plat::chart::kMaxTrendPeriod) RaiseInvalidCall();
    place_.Edit([&](SeriesDecorations& decorations) { decorations.trendLines[line_].period = period; });
}

// Resets the period together with the flag, so a line added again has the default period and not
// the old one.
void CTrendLineObject::Delete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    static_cast<void>(Line());
    place_.Edit([&](SeriesDecorations& decorations) { decorations.trendLines[line_] = plat::chart::TrendLine(); });
}

void CTrendLineObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { place_.SetResultSeries(result); }

void CTrendLineObject::GetObjectType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    static_cast<void>(Line());
    result.SetLong(kTrendLineObjectType);
}

// The colour lies on the series itself, not in its decorations, so there is no part to check
// beyond the series.
void CInteriorObject::GetColor(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(place_.Series().colour));
}

void CInteriorObject::PutColor(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t colour = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    // A colour must fit in 24 bits without a sign: 16777215 passes, while 16777216 and -1 raise
    // the error.
    if (colour < 0 || colour > 0xFFFFFF) RaiseInvalidCall();
    // SeriesPlace::Edit reaches only the decorations, so the colour is changed through the
    // document. That path has no range check, and this call supplies it before the index is used.
    static_cast<void>(place_.Series());
    const size_t index = place_.Index();
    place_.Document()->Edit(
        [&](plat::chart::ChartModel& model) { model.series[index].colour = static_cast<plat::gfx::Colour>(colour); });
}

}  // namespace kchart
