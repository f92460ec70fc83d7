// The series' members that find and make its parts (series_decorations.h), its group, axis
// group and place in the plot order.
#include <algorithm>
#include <optional>
#include <vector>

#include "chartserver/chart_series_objects.h"
#include "chartserver/chart_values.h"
#include "chartserver/series_decorations.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_model.h"

namespace kchart {
namespace {

using plat::chart::SeriesDecorations;

// Converts without testing for omission, so a helper with an optional argument asks IsOmitted
// first, as ErrorBarSetOf and TrendLineOf do.
int32_t LongArgument(const kelto::CMacroArgs& args, uint32_t at) { return kelto::Dereferenced(*args.GetItem(at)).ToLong(); }

// DataLabelBit gives no bit for a number that is not a label kind. Raising here, before a caller
// touches the model, means the callers can use the returned bit on labelKinds directly.
uint8_t LabelBitOf(const kelto::CMacroArgs& args) {
    const std::optional<uint8_t> bit = plat::chart::DataLabelBit(LongArgument(args, 0));
    if (!bit) RaiseInvalidCall();
    return *bit;
}

// Gives the kind back rather than its bit, because the object made from it reports the kind as
// TYPE. A kind that passes here has a bit, which is what the later unguarded `*LineKindBit(kind)`
// dereferences rely on, here and in CSeriesLinesObject.
int32_t LineKindOf(const kelto::CMacroArgs& args) {
    const int32_t kind = LongArgument(args, 0);
    if (!plat::chart::LineKindBit(kind)) RaiseInvalidCall();
    return kind;
}

// The error-bar set an optional argument names: 0 without one, 1 for 1.
size_t ErrorBarSetOf(const kelto::CMacroArgs& args) {
    if (IsOmitted(args, 0)) return 0;
    if (LongArgument(args, 0) != 1) RaiseInvalidCall();
    return 1;
}

// Trend line 1 or 2, from 0.
size_t TrendLineOf(const kelto::CMacroArgs& args) {
    const int32_t line = IsOmitted(args, 0) ? 1 : LongArgument(args, 0);
    if (line != 1 && line != 2) RaiseInvalidCall();
    return static_cast<size_t>(line - 1);
}

using Which = CSeriesLinesObject::Which;

// Finds lines without making them: when the kind's bit is clear, result is left as the caller
// passed it and no error is raised. Only an unknown kind or a missing series is an error.
void GetLines(const SeriesPlace& place, const kelto::CMacroArgs& args, Which which, kelto::CMacroValue& result) {
    const int32_t kind = LineKindOf(args);
    // A copy, since MaskOf takes a changeable reference and Series gives a const one.
    SeriesDecorations decorations = place.Series().decorations;
    if ((CSeriesLinesObject::MaskOf(decorations, which) & *plat::chart::LineKindBit(kind)) == 0) return;
    SetResultObject(result, kelto::AdoptDispatch(new CSeriesLinesObject(place, which, kind)));
}

// Adding a kind twice is harmless to the mask, as the bit is or-ed in: 0b001 with bit 0b100
// becomes 0b101, and the same call again leaves 0b101. The other kinds keep their bits, and an
// object is handed back whether or not the lines were there before.
void AddLines(const SeriesPlace& place, const kelto::CMacroArgs& args, Which which, kelto::CMacroValue& result) {
    const int32_t kind = LineKindOf(args);
    const uint8_t bit = *plat::chart::LineKindBit(kind);
    place.Edit([&](SeriesDecorations& decorations) { CSeriesLinesObject::MaskOf(decorations, which) |= bit; });
    SetResultObject(result, kelto::AdoptDispatch(new CSeriesLinesObject(place, which, kind)));
}

}  // namespace

// Labels not shown leave result untouched, as in GetLines. The object needs both forms of the
// kind: the number to answer TYPE and the bit to find its labels in labelKinds.
void CSeriesObject::GetDataLabels(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const uint8_t bit = LabelBitOf(args);
    if ((Place().Series().decorations.labelKinds & bit) == 0) return;
    SetResultObject(result, kelto::AdoptDispatch(new CDataLabelsObject(Place(), LongArgument(args, 0), bit)));
}

// Sets one bit and keeps the others, so a series can show several kinds at once. The kind is
// checked before Edit, so a refused number changes nothing.
void CSeriesObject::AddDataLabels(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const uint8_t bit = LabelBitOf(args);
    Place().Edit([&](SeriesDecorations& decorations) { decorations.labelKinds |= bit; });
    SetResultObject(result, kelto::AdoptDispatch(new CDataLabelsObject(Place(), LongArgument(args, 0), bit)));
}

// An absent set gives no object and no error; this is how a macro can ask whether the bars exist.
// AddErrorBars is the member that makes them.
void CSeriesObject::GetErrorBars(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t set = ErrorBarSetOf(args);
    if (!Place().Series().decorations.errorBars[set].present) return;
    SetResultObject(result, kelto::AdoptDispatch(new CErrorBarsObject(Place(), set)));
}

void CSeriesObject::AddErrorBars(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t set = ErrorBarSetOf(args);
    // Bars there already stay as they are.
    if (!Place().Series().decorations.errorBars[set].present) {
        // Only the flag is set. The other fields start from what the set holds, which after a
        // Delete is a default ErrorBarSet.
        Place().Edit([&](SeriesDecorations& decorations) { decorations.errorBars[set].present = true; });
    }
    SetResultObject(result, kelto::AdoptDispatch(new CErrorBarsObject(Place(), set)));
}

void CSeriesObject::GetDropLines(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    GetLines(Place(), args, Which::kDropLines, result);
}

void CSeriesObject::AddDropLines(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    AddLines(Place(), args, Which::kDropLines, result);
}

void CSeriesObject::GetThrownSpots(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    GetLines(Place(), args, Which::kThrownSpots, result);
}

void CSeriesObject::AddThrownSpots(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    AddLines(Place(), args, Which::kThrownSpots, result);
}

// The getter of the pair: an absent trend line leaves result untouched.
void CSeriesObject::TermTrendLine(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t line = TrendLineOf(args);
    if (!Place().Series().decorations.trendLines[line].present) return;
    SetResultObject(result, kelto::AdoptDispatch(new CTrendLineObject(Place(), line)));
}

// Works as AddErrorBars does: a line already present keeps its period and causes no edit, and the
// caller gets an object for it either way.
void CSeriesObject::AddTermTrendLine(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t line = TrendLineOf(args);
    if (!Place().Series().decorations.trendLines[line].present) {
        Place().Edit([&](SeriesDecorations& decorations) { decorations.trendLines[line].present = true; });
    }
    SetResultObject(result, kelto::AdoptDispatch(new CTrendLineObject(Place(), line)));
}

// An interior has no presence flag to test, unlike labels, bars or lines. Checked's index is
// dropped because Place carries the position.
void CSeriesObject::GetInterior(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    static_cast<void>(Checked());
    SetResultObject(result, kelto::AdoptDispatch(new CInteriorObject(Place())));
}

// The parent is the chart group, not the chart. It is built anew from the group number in the
// decorations, so after PutChartGroup the next call gives the other group.
void CSeriesObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const int32_t group = Place().Series().decorations.chartGroup;
    SetResultObject(result, kelto::AdoptDispatch(new CChartGroupObject(document_, group)));
}

void CSeriesObject::GetChartGroup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(Place().Series().decorations.chartGroup);
}

// The number is checked before the edit, so the decorations take 1 or 2 from here and nothing
// else.
void CSeriesObject::PutChartGroup(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t group = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    if (group != 1 && group != 2) RaiseInvalidCall();
    Place().Edit([&](SeriesDecorations& decorations) { decorations.chartGroup = group; });
}

void CSeriesObject::GetAxisGroup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(Place().Series().decorations.axisGroup);
}

// Kept apart from chartGroup: setting one leaves the other as it was.
void CSeriesObject::PutAxisGroup(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t group = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    if (group != 1 && group != 2) RaiseInvalidCall();
    Place().Edit([&](SeriesDecorations& decorations) { decorations.axisGroup = group; });
}

// The plot order is not read from the series but worked out from the whole model: the answer is
// where this series' index stands in PlotSequence, counted from 1. With the sequence {2, 0, 1},
// the series at index 0 is found at offset 1 and gives 2. This relies on the sequence holding the
// index.
void CSeriesObject::GetPlotOrder(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const size_t index = Checked();
    const std::vector<size_t> sequence = plat::chart::PlotSequence(document_->Model());
    const auto found = std::find(sequence.begin(), sequence.end(), index);
    result.SetLong(static_cast<int32_t>(found - sequence.begin() + 1));
}

void CSeriesObject::PutPlotOrder(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const size_t index = Checked();
    const int32_t place = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    // Testing for less than 1 first keeps a negative number from becoming a huge one in the cast
    // to size_t. With three series, 1 to 3 pass and 4 raises the error.
    if (place < 1 || static_cast<size_t>(place) > document_->Model().series.size()) RaiseInvalidCall();
    // The edit goes to the document and not through Place().Edit, because moving one series
    // concerns the order of the whole model. The place is passed counted from 0.
    document_->Edit([&](plat::chart::ChartModel& model) { plat::chart::MovePlotOrder(model, index, static_cast<size_t>(place - 1)); });
}

}  // namespace kchart
