/*
 * Fills pages of a dialog from the state of a chart series. Each procedure takes the dialog and
 * the series from its arguments, finds the page's controls through ControlsOfPage and then sets
 * values, captions and enabled states by control name. What is present on the series is found by
 * calling a member with a kind number and seeing whether an object comes back. The chart type
 * decides which boxes apply on the label and drop-line pages, while the trend-line page takes its
 * bounds from the active chart.
 */
#include "library/chart/series_dialog_pages.h"

#include <string>
#include <utility>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/chart/chart_element_access.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/dialog_controls.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/nested_settings_keys.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Whether the series' member called with `argument` gives an object.
bool GivesObject(kelto::CDispatchPart& object, const char16_t* member, int32_t argument) {
    // The call's own success is dropped: a failed call leaves the value empty and counts as no
    // object.
    CMacroValue value;
    static_cast<void>(CallMethodByName(object, member, &value, CMacroArgSpec().SetLong(argument)));
    return static_cast<bool>(ObjectOf(value));
}

// The label boxes of a chart type: those disabled, and each other box with the label kind it
// shows, in box order.
struct LabelBoxes {
    std::vector<int32_t> disabled;
    std::vector<std::pair<int32_t, int32_t>> shown;
};

// Each case places the boxes 1 to 6 exactly once, either disabled or shown. For types 2 and 5 a
// percentage group makes the difference: with it box 5 shows kind 2056 and only box 6 is disabled,
// without it 5 and 6 both are. On false `boxes` is left unchanged.
bool LabelBoxesOf(int32_t type, bool percentage, LabelBoxes& boxes) {
    switch (type) {
        case 1: case 3: case 4: case 8: case 15: case 16: case 17: case 18:
            boxes = {{4, 5, 6}, {{1, 2042}, {2, 2043}, {3, 2044}}};
            return true;
        case 2: case 5:
            if (percentage) {
                boxes = {{6}, {{1, 2042}, {2, 2043}, {3, 2044}, {4, 2045}, {5, 2056}}};
            } else {
                boxes = {{5, 6}, {{1, 2042}, {2, 2043}, {3, 2044}, {4, 2045}}};
            }
            return true;
        case 6: case 7: case 13:
            boxes = {{4, 6}, {{1, 2042}, {2, 2043}, {3, 2044}, {5, 2056}}};
            return true;
        case 9: case 10: case 19:
            boxes = {{4, 5}, {{1, 2042}, {2, 2043}, {3, 2044}, {6, 2057}}};
            return true;
        default:
            return false;
    }
}

// 0 when no point has a label of the kind, 1 when all have, else 2.
int32_t LabelState(kelto::CDispatchPart& series, int32_t kind, int32_t points) {
    // Asking the series first saves a walk over all its points, each of which costs calls to the
    // chart.
    if (!GivesObject(series, u"DataLabels", kind)) return 0;
    int32_t labelled = 0;
    for (int32_t i = 1; i <= points; ++i) {
        CMacroValue point;
        static_cast<void>(CallMethodByName(series, u"Points", &point, CMacroArgSpec().SetLong(i)));
        const ChartPart found = ObjectOf(point);
        // A point that gives no object counts as unlabelled, so it can turn "all" into "some".
        if (found && GivesObject(*found, u"DataLabel", kind)) ++labelled;
    }
    if (labelled == 0) return 0;
    // With 5 points, 5 labelled give 1 and 3 labelled give 2. A series without points has already
    // returned 0, so 0 of 0 never reads as "all".
    return labelled == points ? 1 : 2;
}

}  // namespace

void SeriesLabelBoxesProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t type = LongArgumentAt(args, 1);
    const ChartObject dialog = ChartArgument(args, 2);
    const ChartObject series = ChartArgument(args, 3);
    const ChartPart controls = ControlsOfPage(*dialog);
    const ChartPart group = ObjectMemberOf(*series, u"Parent");
    // A series whose Parent gives no object is treated as not percentage.
    const bool percentage = group && BoolMemberOf(*group, u"Percentage");
    LabelBoxes boxes;
    if (!LabelBoxesOf(type, percentage, boxes)) return;
    for (const int32_t box : boxes.disabled) {
        SetControlBool(*controls, NumberedName(u"CheckBox", box).c_str(), u"Enabled", false);
    }
    CMacroValue values;
    static_cast<void>(GetPropertyByName(*series, u"Values", values));
    // The number of elements in the series' Values serves as its number of points.
    const auto points = static_cast<int32_t>(kelto::ArrayCount(kelto::Dereferenced(values)));
    for (const auto& [box, kind] : boxes.shown) {
        const std::u16string name = NumberedName(u"CheckBox", box);
        const int32_t state = LabelState(*series, kind, points);
        // The box is made three-state before it is given the value 2. For 0 and 1 the ThreeState
        // setting is not touched.
        if (state == 2) SetControlBool(*controls, name.c_str(), u"ThreeState", true);
        SetControlLong(*controls, name.c_str(), u"Value", state);
    }
}

void SeriesDropLineBoxesProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const ChartObject dialog = ChartArgument(args, 0);
    const int32_t type = LongArgumentAt(args, 1);
    const ChartObject series = ChartArgument(args, 2);
    const ChartPart controls = ControlsOfPage(*dialog);
    // Element i belongs to check box i + 1, so the order of the pushes below is the order of the
    // boxes. For types other than 9, 10 and 19 it stays empty and no control is changed.
    std::vector<bool> states;
    if (type == 9 || type == 10) {
        SetControlLong(*controls, u"MultiBitmapLabel1", u"Index", 2);
        SetControlLong(*controls, u"MultiBitmapLabel2", u"Index", 2);
        SetControlText(*controls, u"CheckBox1", u"Caption", u"X軸");
        SetControlText(*controls, u"CheckBox2", u"Caption", u"Y軸");
        for (const char16_t* name : {u"CheckBox3", u"CheckBox4", u"CheckBox5", u"CheckBox6", u"Group2"}) {
            SetControlBool(*controls, name, u"Enabled", false);
        }
        // Only two states are pushed, so the boxes 3 to 6 disabled above get no value.
        for (const int32_t kind : {1, 2}) states.push_back(GivesObject(*series, u"DropLines", kind));
    } else if (type == 19) {
        // Drop lines of kinds 4, 5 and 6 go to boxes 1 to 3, the thrown spots of the same kinds to
        // boxes 4 to 6.
        for (const int32_t kind : {4, 5, 6}) states.push_back(GivesObject(*series, u"DropLines", kind));
        for (const int32_t kind : {4, 5, 6}) states.push_back(GivesObject(*series, u"ThrownSpots", kind));
    }
    for (size_t i = 0; i < states.size(); ++i) {
        SetControlBool(*controls, NumberedName(u"CheckBox", static_cast<int32_t>(i + 1)).c_str(), u"Value", states[i]);
    }
}

void SeriesTrendLinePageProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const ChartObject dialog = ChartArgument(args, 0);
    const ChartObject series = ChartArgument(args, 1);
    // The chart is the active one and is not derived from the series argument, so the caller must
    // have the series' chart active for the bounds to fit.
    const ChartObject chart(GetActiveChartObject());
    if (!chart) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    const ChartPart categories = ObjectMemberOf(*chart, u"Categories");
    RequireMember(static_cast<bool>(categories));
    const int32_t count = ReadLongMember(*categories, u"Count");
    const ChartPart controls = ControlsOfPage(*dialog);
    // Line k owns check box k, edit box k and five labels.
    for (const int32_t k : {1, 2}) {
        const std::u16string box = NumberedName(u"CheckBox", k);
        const std::u16string edit = NumberedName(u"EditValue", k);
        CMacroValue line;
        static_cast<void>(CallMethodByName(*series, u"TermTrendLine", &line, CMacroArgSpec().SetLong(k)));
        if (const ChartPart found = ObjectOf(line)) {
            SetControlBool(*controls, box.c_str(), u"Value", true);
            SetControlLong(*controls, edit.c_str(), u"Value", ReadLongMember(*found, u"Period"));
            continue;
        }
        // Without the line its check box stays usable, while the period box and its labels are
        // disabled.
        SetControlBool(*controls, box.c_str(), u"Value", false);
        SetControlBool(*controls, edit.c_str(), u"Enabled", false);
        for (int32_t label = 5 * k - 4; label <= 5 * k; ++label) {
            SetControlBool(*controls, NumberedName(u"Static", label).c_str(), u"Enabled", false);
        }
    }
    const std::u16string last = NumberedName(u"", count);
    // Both period boxes get their bounds, also one disabled above, so the range is in place if it
    // is enabled later.
    for (const char16_t* edit : {u"EditValue1", u"EditValue2"}) {
        SetControlLong(*controls, edit, u"MIN", 1);
        SetControlLong(*controls, edit, u"MAX", count);
    }
    // Static2 and Static4 are among the first line's labels, Static7 and Static9 among the
    // second's.
    for (const char16_t* label : {u"Static2", u"Static7"}) SetControlText(*controls, label, u"Caption", u"1");
    for (const char16_t* label : {u"Static4", u"Static9"}) SetControlText(*controls, label, u"Caption", last);
}

}  // namespace klib
