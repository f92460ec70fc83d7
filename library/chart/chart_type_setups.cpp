/*
 * Finishes a chart according to the choices kept in the wizard state. SetUpWizardGallery picks the
 * set-up from the gallery number, while the SetAs procedures run one directly, whatever gallery is
 * stored. Each set-up reads its numbers from the state's detail array, so the state must be filled
 * beforehand. A missing main group or category axis ends the set-ups that need it quietly, whereas
 * a failed call on a required member raises an error and leaves earlier changes in place.
 */
#include "library/chart/chart_type_setups.h"

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/chart/chart_element_access.h"
#include "library/chart/chart_galleries.h"
#include "library/chart/chart_wizard_state.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/folder_paths.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kSingleValues = 2044;
// These numbers are used both as the source mark in the stored group moves and as the `ChartGroup`
// value that is written.
constexpr int32_t kSubGroup = 2;
constexpr int32_t kMainGroup = 1;

// Counts from 1. The meaning of a slot depends on the set-up: a box style, a label type, a source
// series number or a picture number.
int32_t Detail(int32_t index) {
    CMacroValue value;
    WizardArrayElement(WizardState().detail, index, value);
    return value.ToLong();
}

void PutLong(kelto::CDispatchPart& object, const char16_t* name, int32_t value) {
    RequireMemberFound(PutPropertyByName(object, name, CMacroArgSpec().SetLong(value)));
}

int32_t SeriesCount(kelto::CDispatchPart& group) {
    return RequireLongProperty(*RequireObjectProperty(group, u"SeriesCollection"), u"Count");
}

// `SeriesCollection` with a number gives a single series. A result that is no object raises an
// error, so callers can dereference the return value.
ChartObject SeriesOf(kelto::CDispatchPart& group, int32_t number) {
    CMacroValue series;
    RequireMemberFound(GetPropertyByName(group, u"SeriesCollection", series, CMacroArgSpec().SetLong(number)));
    ChartObject object = ObjectOf(series);
    if (!object) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return object;
}

void SetUpBox(kelto::CDispatchPart& chart) {
    const ChartObject group = OptionalObjectProperty(chart, u"MainGroup");
    if (!group) return;
    PutLong(*group, u"MedianType", Detail(1));
    PutLong(*group, u"BoxStyle", Detail(2));
}

void SetUpHistogram(kelto::CDispatchPart& chart) {
    const ChartObject axis = OptionalObjectProperty(chart, u"CategoryAxis");
    if (!axis) return;
    PutLong(*axis, u"ClassType", Detail(1));
    PutLong(*RequireObjectProperty(*axis, u"Labels"), u"TYPE", Detail(2));
    PutLong(*axis, u"DisplayFurtherClass", Detail(3));
}

// The one host supplies the name through a macro procedure, the other through the series' `Name`
// property.
std::u16string SeriesName(kelto::CDispatchPart& series, bool tavol) {
    CMacroValue name;
    if (tavol) {
        CallProcedure(u"GPH_GetSeriesName", &name, CMacroArgSpec().SetObject(&series));
    } else {
        RequireMemberFound(GetPropertyByName(series, u"Name", name));
    }
    return TextOf(name);
}

void SetUpStock(kelto::CDispatchPart& chart) {
    ChartWizardState& state = WizardState();
    PutLong(chart, u"TYPE", 1);
    const ChartObject group = OptionalObjectProperty(chart, u"MainGroup");
    if (!group) return;
    const int32_t present = SeriesCount(*group);
    // Formats 1 and 3 use four series, the others five.
    const int32_t needed = state.format == 1 || state.format == 3 ? 4 : 5;
    const ChartObject collection = RequireObjectProperty(*group, u"SeriesCollection");
    // Only tops up: with 2 series present and 5 needed, three are added; surplus series are not
    // removed.
    for (int32_t added = present; added < needed; ++added) RequireMemberFound(CallMethodByName(*collection, u"Add", nullptr));
    for (int32_t i = 1; i <= needed; ++i) {
        CMacroValue values;
        // The detail for series i says which stored column it takes, so the columns can be
        // assigned in any order.
        WizardArrayElement(state.stockValues, Detail(i), values);
        // A position the pages stored nothing at leaves the series' values as they are.
        if (kelto::IsEmptyValue(values)) continue;
        RequireMemberFound(PutPropertyByName(*SeriesOf(*group, i), u"Values", CMacroArgSpec().SetLong(kSingleValues),
                                             CMacroArgSpec().SetValueRef(&values)));
    }
    // The names the series had before, numbered from 1; a detail that names none leaves the
    // series' name as it is.
    const bool tavol = IsTavolHost();
    // All names are collected before the first is written. With details 2, 1 the two names are
    // swapped; reading them during the renaming would give both series the same name.
    std::vector<std::u16string> names;
    for (int32_t i = 1; i <= present; ++i) names.push_back(SeriesName(*SeriesOf(*group, i), tavol));
    for (int32_t i = 1; i <= needed; ++i) {
        const int32_t source = Detail(i);
        // Series added above have no former name, so a detail pointing at one of them is skipped,
        // as is 0.
        if (source < 1 || source > static_cast<int32_t>(names.size())) continue;
        const std::u16string& name = names[static_cast<size_t>(source - 1)];
        RequireMemberFound(PutPropertyByName(*SeriesOf(*group, i), u"Name", CMacroArgSpec().SetWide(name.c_str())));
    }
    // Applied last, when the series the format needs exist and are filled.
    ApplyGallery(chart, 11, state.format);
}

// Moves the listed series (ascending numbers) of the group to the target group; each earlier
// move shortens the group by one, so the j-th number (from 0) is taken j places lower.
void MoveSeriesToGroup(kelto::CDispatchPart& group, const CMacroValue& numbers, int32_t target) {
    if (numbers.GetType() != kelto::macro_type::kArray) return;
    std::vector<int32_t> listed;
    numbers.GetArray()->ForEach(
        [&](const kelto::MacroArray::Key&, const CMacroValue& number) { listed.push_back(number.ToLong()); });
    // For the numbers 2, 4, 5 the series are taken at 2, 3 and 3. An unsorted list would pick the
    // wrong series.
    for (size_t j = 0; j < listed.size(); ++j) {
        PutLong(*SeriesOf(group, listed[j] - static_cast<int32_t>(j)), u"ChartGroup", target);
    }
}

// A range whose end lies before its start does nothing, which lets callers pass 2 as the start for
// a group with one series or none.
void SetVisible(kelto::CDispatchPart& group, int32_t first, int32_t last, bool visible) {
    for (int32_t i = first; i <= last; ++i) {
        RequireMemberFound(PutPropertyByName(*SeriesOf(group, i), u"Visible", CMacroArgSpec().SetBool(visible ? 1 : 0)));
    }
}

void SetUpCombination(kelto::CDispatchPart& chart) {
    ChartWizardState& state = WizardState();
    for (int32_t i = 1; i <= state.groupMoveCount; ++i) {
        CMacroValue entry;
        WizardArrayElement(state.groupMoves, i, entry);
        CMacroValue source;
        CMacroValue numbers;
        WizardArrayElement(entry, 1, source);
        WizardArrayElement(entry, 2, numbers);
        // Any source other than 1 is read as the sub group; the series go to the opposite group.
        const bool fromMain = source.ToLong() == kMainGroup;
        // Looked up again for each entry, since an earlier move may have changed the groups. Later
        // entries therefore count series as the earlier ones left them.
        const ChartObject group = OptionalObjectProperty(chart, fromMain ? u"MainGroup" : u"SubGroup");
        if (group) MoveSeriesToGroup(*group, numbers, fromMain ? kSubGroup : kMainGroup);
    }
    // For these formats just the first series of each group stays visible. The series are counted
    // after the moves above, so moved ones are included.
    if (state.format == 2 || state.format == 3 || state.format == 6) {
        const ChartObject mainGroup = OptionalObjectProperty(chart, u"MainGroup");
        const ChartObject subGroup = OptionalObjectProperty(chart, u"SubGroup");
        const int32_t mainCount = mainGroup ? SeriesCount(*mainGroup) : 0;
        const int32_t subCount = subGroup ? SeriesCount(*subGroup) : 0;
        // The count is above 0 only when the group exists, so this one test covers both the null
        // group and the missing first series.
        if (mainCount > 0) SetVisible(*mainGroup, 1, 1, true);
        if (subCount > 0) SetVisible(*subGroup, 1, 1, true);
        if (mainGroup) SetVisible(*mainGroup, 2, mainCount, false);
        if (subGroup) SetVisible(*subGroup, 2, subCount, false);
        return;
    }
    // In the remaining formats only the sub group's type is set; without a sub group nothing more
    // happens.
    if (const ChartObject subGroup = OptionalObjectProperty(chart, u"SubGroup")) PutLong(*subGroup, u"TYPE", 3);
}

void SetUpPicture(kelto::CDispatchPart& chart) {
    const ChartObject group = OptionalObjectProperty(chart, u"MainGroup");
    if (!group) return;
    // The file name is joined on directly, so the folder path has to end in a separator.
    const std::u16string table = SearchFolderPath(u"Vllib32") + u"VLC_PIC.TBL";
    // The number of series comes from the wizard state, not from the chart; a number without a
    // series raises an error in SeriesOf.
    for (int32_t i = 1; i <= WizardState().count; ++i) {
        const ChartObject interior = RequireObjectProperty(*SeriesOf(*group, i), u"Interior");
        PutLong(*interior, u"InteriorType", 3);
        RequireMemberFound(CallMethodByName(*RequireObjectProperty(*interior, u"Picture"), u"Load", nullptr,
                                            CMacroArgSpec().SetWide(table.c_str()), CMacroArgSpec().SetLong(Detail(i))));
    }
}

void RunOnChart(const kelto::CMacroArgs& args, void (*setUp)(kelto::CDispatchPart&)) {
    // The object returned by ChartArgument lives until the end of this statement and so holds the
    // chart during the whole set-up.
    setUp(*ChartArgument(args, 0));
}

}  // namespace

void SetUpWizardGallery(kelto::CDispatchPart& chart) {
    switch (WizardState().gallery) {
        case 9: SetUpBox(chart); break;
        case 10: SetUpHistogram(chart); break;
        case 11: SetUpStock(chart); break;
        case 13: SetUpCombination(chart); break;
        case 14: SetUpPicture(chart); break;
        // Other galleries need no further work.
        default: break;
    }
}

void SetChildProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { RunOnChart(args, SetUpWizardGallery); }
void SetAsBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { RunOnChart(args, SetUpBox); }
void SetAsHistogramProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { RunOnChart(args, SetUpHistogram); }
void SetAsStockProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { RunOnChart(args, SetUpStock); }
void SetAsCombinationProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { RunOnChart(args, SetUpCombination); }
void SetAsPictureProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { RunOnChart(args, SetUpPicture); }

}  // namespace klib
