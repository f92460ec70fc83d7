#include "chartserver/chart_figure_attributes.h"

#include <cmath>
#include <cstddef>

#include "chartserver/chart_values.h"
#include "common/runtime/macro_error.h"
#include "platform/chart/chart_figures.h"

namespace kchart {
namespace {

constexpr double kMaxHeadLength = 100.0;

// A 1-based position within the count.
size_t PositionIn(const kelto::CMacroArgs& args, size_t count) {
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    if (position < 1 || static_cast<size_t>(position) > count) RaiseInvalidCall();
    return static_cast<size_t>(position - 1);
}

}  // namespace

int32_t FigureStyleAccess::LongPut(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToLong(); }

double FigureStyleAccess::WeightPut(kelto::CMacroArgs& args) {
    const double weight = kelto::Dereferenced(*args.GetPutValue()).ToDouble();
    if (!std::isfinite(weight) || weight < 0.0 || weight > plat::chart::kMaxFigureWeight) RaiseInvalidCall();
    return weight;
}

double FigureStyleAccess::LengthPut(kelto::CMacroArgs& args) {
    const double length = kelto::Dereferenced(*args.GetPutValue()).ToDouble();
    if (!std::isfinite(length) || length < 0.0 || length > kMaxHeadLength) RaiseInvalidCall();
    return length;
}

void CChartInteriorObject::GetPattern(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartPatternObject(Session())));
}

void CChartInteriorObject::GetGradation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartGradationObject(Session())));
}

void CChartGradationObject::GetTransitionColors(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultObject(result, kelto::AdoptDispatch(new CChartTransitionColorsObject(Session())));
}

void CChartTransitionColorsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(Style().gradation.transitions.size()));
}

void CChartTransitionColorsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const size_t index = PositionIn(args, Style().gradation.transitions.size());
    SetResultObject(result, kelto::AdoptDispatch(new CChartTransitionColorObject(Session(), index)));
}

void CChartTransitionColorsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    auto& transitions = Style().gradation.transitions;
    if (transitions.size() >= kMaxTransitionColours) RaiseInvalidCall();
    transitions.emplace_back(kelto::Dereferenced(*args.GetItem(0)).ToLong(), kelto::Dereferenced(*args.GetItem(1)).ToLong());
}

void CChartTransitionColorsObject::Delete(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    auto& transitions = Style().gradation.transitions;
    const size_t index = PositionIn(args, transitions.size());
    transitions.erase(transitions.begin() + static_cast<std::ptrdiff_t>(index));
}

std::pair<int32_t, int32_t>& CChartTransitionColorObject::Entry() {
    auto& transitions = Style().gradation.transitions;
    if (index_ >= transitions.size()) RaiseInvalidCall();
    return transitions[index_];
}

void CChartTransitionColorObject::GetColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Entry().second); }
void CChartTransitionColorObject::PutColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { Entry().second = LongPut(args); }
void CChartTransitionColorObject::GetPosition(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Entry().first); }
void CChartTransitionColorObject::PutPosition(kelto::CMacroArgs& args, kelto::CMacroValue&) { Entry().first = LongPut(args); }

}  // namespace kchart
