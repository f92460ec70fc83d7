/*
 * Turns a series' error bars into a record and shows lists of such records on the dialog tab.
 * ErrorBarRecordProcedure builds one record; the two show procedures take a list of them and
 * either reset the tab, when no error bars are present, or fill it from record 1, with the
 * several-series form first working out which fields differ. The Field constants are the shared
 * map of the record, used both to write and to read it. EnableErrorBarTabProcedure works from the
 * option buttons' current values, so it depends on the choice already being set.
 */
#include "library/chart/error_bar_tab.h"

#include <array>

#include "common/runtime/macro_array.h"
#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_element_access.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/dialog_controls.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Types 2056 and 2041 are the two that carry an amount: the first uses amount entry 1 and
// EditValue1, the second amount entry 2 and EditValue2.
constexpr int32_t kAmountType = 2056;
constexpr int32_t kAmountType2 = 2041;
// Recorded and shown for an amount entry that the type does not use.
constexpr int32_t kNoAmount = 5;

// A field of a record: its element and, for the amounts, the element inside it (0 for none).
struct Field {
    // Both numbers count from 1: {2, 2} is the second entry of the array held in element 2.
    int32_t element;
    int32_t inner;
};
constexpr Field kType{1, 0};
constexpr Field kAmount{2, 1};
constexpr Field kAmount2{2, 2};
constexpr Field kStyle{3, 0};
constexpr Field kCapwidth{4, 0};
constexpr Field kPresent{5, 0};

// Where the series of a list differ from series 1, field by field, and how many of them have
// error bars, modulo their number (0 when all of them have).
struct Difference {
    bool type = false;
    bool amount = false;
    bool amount2 = false;
    bool style = false;
    bool capwidth = false;
    int32_t present = 0;
};

// Field of record `series` in the list; the empty value for an element the list lacks.
const CMacroValue& FieldOf(const CMacroValue& list, int32_t series, const Field& field) {
    // Allocated once and never freed, so a reference to it stays valid. A reference to a field
    // that was found points into the list and lasts only as long as the list does.
    static const CMacroValue* const kEmpty = new CMacroValue();
    const CMacroValue* record = ArrayElement(list, series);
    const CMacroValue* element = record ? ArrayElement(*record, field.element) : nullptr;
    if (element && field.inner != 0) element = ArrayElement(*element, field.inner);
    return element ? *element : *kEmpty;
}

double FieldDouble(const CMacroValue& list, int32_t series, const Field& field) {
    return FieldOf(list, series, field).ToDouble();
}

int32_t FieldLong(const CMacroValue& list, int32_t series, const Field& field) {
    return FieldOf(list, series, field).ToLong();
}

void SetValue(kelto::CDispatchPart& controls, const char16_t* name, bool value) {
    SetControlBool(controls, name, u"Value", value);
}

// Shows the tab for a series without error bars. The amounts match the {5, 5} of such a record,
// and 40 stands for a cap width of 4, because the control shows ten times the width.
void ResetErrorBarControls(kelto::CDispatchPart& controls) {
    SetValue(controls, u"CheckBox1", false);
    SetValue(controls, u"OptionButton2", true);
    SetControlLong(controls, u"EditValue1", u"Value", kNoAmount);
    SetControlLong(controls, u"EditValue2", u"Value", kNoAmount);
    SetValue(controls, u"PictureOptionButton3", true);
    SetControlLong(controls, u"EditValue3", u"Value", 40);
}

constexpr std::array<const char16_t*, 4> kTypeButtons{u"OptionButton2", u"OptionButton3", u"OptionButton4",
                                                      u"OptionButton5"};
constexpr std::array<const char16_t*, 3> kStyleButtons{u"PictureOptionButton1", u"PictureOptionButton2",
                                                       u"PictureOptionButton3"};

// A type not listed, such as the 0 of a record without error bars, leaves the buttons as they are.
void ChooseType(kelto::CDispatchPart& controls, int32_t type) {
    switch (type) {
        case 1: SetValue(controls, u"OptionButton3", true); break;
        case 2: SetValue(controls, u"OptionButton2", true); break;
        case kAmountType2: SetValue(controls, u"OptionButton5", true); break;
        case kAmountType: SetValue(controls, u"OptionButton4", true); break;
        default: break;
    }
}

// As with the type, a style not listed here changes no button.
void ChooseStyle(kelto::CDispatchPart& controls, int32_t style) {
    switch (style) {
        case 1040: SetValue(controls, u"PictureOptionButton1", true); break;
        case 1041: SetValue(controls, u"PictureOptionButton2", true); break;
        case 1045: SetValue(controls, u"PictureOptionButton3", true); break;
        default: break;
    }
}

void ShowErrorBarsOfOneSeries(const CMacroValue& list, kelto::CDispatchPart& controls) {
    SetValue(controls, u"CheckBox1", true);
    ChooseType(controls, FieldLong(list, 1, kType));
    SetControlDouble(controls, u"EditValue1", u"Value", FieldDouble(list, 1, kAmount));
    SetControlDouble(controls, u"EditValue2", u"Value", FieldDouble(list, 1, kAmount2));
    ChooseStyle(controls, FieldLong(list, 1, kStyle));
    // The control works in tenths: a cap width of 0.5 is shown as 5.
    SetControlDouble(controls, u"EditValue3", u"Value", FieldDouble(list, 1, kCapwidth) * 10);
}

// An amount or the cap width: 0 where the series differ, else series 1's value times `scale`.
void ShowNumber(const CMacroValue& list, bool differs, const Field& field, double scale, kelto::CDispatchPart& controls,
                const char16_t* name) {
    if (differs) {
        SetControlLong(controls, name, u"Value", 0);
    } else {
        SetControlDouble(controls, name, u"Value", FieldDouble(list, 1, field) * scale);
    }
}

void ShowErrorBarsOfSeries(const CMacroValue& list, const Difference& difference, kelto::CDispatchPart& controls) {
    if (difference.present != 0) {
        // The box is made three-state before it is given 2, the undecided value.
        SetControlBool(controls, u"CheckBox1", u"ThreeState", true);
        SetControlLong(controls, u"CheckBox1", u"Value", 2);
    } else {
        SetValue(controls, u"CheckBox1", true);
    }
    if (difference.type) {
        // With no common type, a button left chosen from an earlier display would be misleading,
        // so all four are cleared.
        for (const char16_t* button : kTypeButtons) SetValue(controls, button, false);
    } else {
        ChooseType(controls, FieldLong(list, 1, kType));
    }
    ShowNumber(list, difference.amount, kAmount, 1, controls, u"EditValue1");
    ShowNumber(list, difference.amount2, kAmount2, 1, controls, u"EditValue2");
    if (difference.style) {
        for (const char16_t* button : kStyleButtons) SetValue(controls, button, false);
    } else {
        ChooseStyle(controls, FieldLong(list, 1, kStyle));
    }
    ShowNumber(list, difference.capwidth, kCapwidth, 10, controls, u"EditValue3");
}

// Compares each later record with record 1 and adds up the present flags. Records without error
// bars take part too: if series 1 has type 1 and series 2 has none, type 0, the type counts as
// different. The count must be above 0, as it is the divisor at the end.
Difference DifferenceOf(const CMacroValue& list, int32_t count) {
    Difference difference;
    double present = FieldLong(list, 1, kPresent);
    for (int32_t series = 2; series <= count; ++series) {
        const auto differs = [&](const Field& field) {
            return FieldDouble(list, series, field) != FieldDouble(list, 1, field);
        };
        difference.type = difference.type || differs(kType);
        difference.amount = difference.amount || differs(kAmount);
        difference.amount2 = difference.amount2 || differs(kAmount2);
        difference.style = difference.style || differs(kStyle);
        difference.capwidth = difference.capwidth || differs(kCapwidth);
        present += FieldDouble(list, series, kPresent);
    }
    CMacroValue total;
    total.SetDouble(present);
    // Of 3 series, 2 with error bars give 2 % 3 = 2, and all 3 give 0. None at all would also give
    // 0, so the caller has to handle that case beforehand.
    difference.present = total.ToLong() % count;
    return difference;
}

// The flags say which entry really has an amount; the other gets 5. An amount of 2.5 becomes {2.5,
// 5} for type 2056 and {5, 2.5} for type 2041.
void SetAmounts(CMacroValue& amounts, double amount, double amount2, bool first, bool second) {
    amounts.MakeArray();
    CMacroValue& one = amounts.GetArray()->Slot(1);
    CMacroValue& two = amounts.GetArray()->Slot(2);
    if (first) one.SetDouble(amount); else one.SetLong(kNoAmount);
    if (second) two.SetDouble(amount2); else two.SetLong(kNoAmount);
}

// The series' error bars: by the selector on a scatter chart, else its one set.
ChartPart ErrorBarsOf(kelto::CDispatchPart& series, int32_t selector) {
    const ChartObject chart(GetActiveChartObject());
    // Without an active chart the type is 0, so the plain property is read and the selector is not
    // used.
    const int32_t mainType = chart ? MainGroupType(*chart) : 0;
    CMacroValue bars;
    if (mainType == 9 || mainType == 10) {
        static_cast<void>(CallMethodByName(series, u"ErrorBars", &bars, CMacroArgSpec().SetLong(selector)));
    } else {
        static_cast<void>(GetPropertyByName(series, u"ErrorBars", bars));
    }
    return ObjectOf(bars);
}

double ReadDouble(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    ReadMember(object, name, value);
    return value.ToDouble();
}

}  // namespace

void ErrorBarRecordProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const ChartObject series = ChartArgument(args, 0);
    const int32_t selector = LongArgumentAt(args, 1);
    result.Clear();
    result.MakeArray();
    kelto::MacroArray& record = *result.GetArray();
    // A full record for no error bars is written first, so the early return below still gives the
    // caller all five elements.
    record.Slot(kType.element).SetLong(0);
    SetAmounts(record.Slot(kAmount.element), 0, 0, false, false);
    record.Slot(kStyle.element).SetLong(0);
    record.Slot(kCapwidth.element).SetDouble(0);
    record.Slot(kPresent.element).SetLong(0);
    const ChartPart bars = ErrorBarsOf(*series, selector);
    if (!bars) return;
    const int32_t type = ReadLongMember(*bars, u"Type");
    record.Slot(kType.element).SetLong(type);
    // The Amount member is read only for the two types that carry one; for other types both
    // entries become 5.
    const bool amounted = type == kAmountType || type == kAmountType2;
    const double amount = amounted ? ReadDouble(*bars, u"Amount") : 0;
    // The same amount is passed for both entries, and at most one of the two flags is true, so it
    // lands in one entry only.
    SetAmounts(record.Slot(kAmount.element), amount, amount, type == kAmountType, type == kAmountType2);
    record.Slot(kStyle.element).SetLong(ReadLongMember(*bars, u"Style"));
    record.Slot(kCapwidth.element).SetDouble(ReadDouble(*bars, u"Capwidth"));
    record.Slot(kPresent.element).SetLong(1);
}

void ShowSeriesErrorBarsProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue& list = kelto::Dereferenced(*args.GetItem(0));
    const ChartObject dialog = ChartArgument(args, 1);
    const ChartPart controls = ControlsOfDialog(*dialog);
    const int32_t count = static_cast<int32_t>(kelto::ArrayCount(list));
    double present = 0;
    for (int32_t series = 1; series <= count; ++series) present += FieldDouble(list, series, kPresent);
    // An empty list also sums to 0 and ends here, which keeps DifferenceOf from dividing by a
    // count of 0.
    if (present == 0) {
        ResetErrorBarControls(*controls);
        return;
    }
    ShowErrorBarsOfSeries(list, DifferenceOf(list, count), *controls);
}

void ShowOneSeriesErrorBarsProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue& list = kelto::Dereferenced(*args.GetItem(0));
    const ChartObject dialog = ChartArgument(args, 1);
    const ChartPart controls = ControlsOfDialog(*dialog);
    // The present flag decides, not the type or the amounts, since a record without error bars
    // also holds values for those.
    if (FieldDouble(list, 1, kPresent) != 0) {
        ShowErrorBarsOfOneSeries(list, *controls);
    } else {
        ResetErrorBarControls(*controls);
    }
}

// The amount boxes follow the option button chosen at the time of the call, so this has to run
// again after the choice changes.
void EnableErrorBarTabProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const ChartObject tab = ChartArgument(args, 0);
    const bool enabled = kelto::Dereferenced(*args.GetItem(1)).ToBool();
    const ChartPart controls = ControlsOfPage(*tab);
    const auto enable = [&](const char16_t* name, bool value) { SetControlBool(*controls, name, u"Enabled", value); };
    for (const char16_t* name : {u"GroupBox1", u"OptionButton2", u"OptionButton3", u"OptionButton4", u"OptionButton5"}) {
        enable(name, enabled);
    }
    if (ControlBool(*controls, u"OptionButton4", u"Value")) {
        enable(u"EditValue1", enabled);
        enable(u"EditValue2", false);
    } else {
        enable(u"Static2", false);
        enable(u"EditValue1", false);
    }
    // This test comes second because it overrides the one above: with OptionButton5 chosen,
    // EditValue1 ends up disabled and EditValue2 follows `enabled`.
    if (ControlBool(*controls, u"OptionButton5", u"Value")) {
        enable(u"EditValue1", false);
        enable(u"EditValue2", enabled);
    }
    for (const char16_t* name : {u"GroupBox2", u"PictureOptionButton1", u"PictureOptionButton2",
                                 u"PictureOptionButton3", u"Static6", u"EditValue3", u"Static7"}) {
        enable(name, enabled);
    }
}

}  // namespace klib
