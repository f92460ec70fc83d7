/*
 * Writes the grid dialog's values to the view's grid object and, during a recording, records them
 * as one statement. ExecuteGridDetailSetProcedure picks one of three sets of interval properties
 * by pattern and unit, then writes the properties common to all three. RecordGrid afterwards
 * builds its arguments from the same dialog values, not from the grid. Redrawing is switched off
 * before the first change and on again after the last step.
 */
#include "library/view/grid_settings.h"

#include "common/runtime/macro_array.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/view/view_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kGridStatement = 353;
constexpr int32_t kFixedPattern = 4;
constexpr int32_t kLineCharUnit = 4;

namespace grid_item {
constexpr int32_t kShown = 1, kPattern = 2, kColor = 3, kFitMargins = 4, kHInterval = 5, kVInterval = 6, kUnit = 7,
                  kHSnap = 8, kVSnap = 9, kSnapMode = 10;
}

// The pattern in the macro's numbering.
int32_t MacroPattern(int32_t pattern) {
    switch (pattern) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 4;
        // Takes in the fixed pattern 4 too, which is therefore recorded as 1; the dialog's 1, 2
        // and 3 go up by one.
        default: return 1;
    }
}

// An interval as recorded: in points and ha converted from millimetres and rounded to the
// unit's decimals, else as the dialog gave it.
double RecordedInterval(double value, int32_t unit) {
    if (unit != 2 && unit != 3) return value;
    // The conversion numbers its units one lower than the dialog: dialog unit 3 becomes target 2.
    // Units other than 2 and 3 have already returned unconverted.
    const int32_t target = unit - 1;
    CMacroValue digits;
    // The number of decimals depends on the target unit, so it is asked for first and then given
    // to Round.
    CallProcedure(u"CU_GETDIGIT", &digits, CMacroArgSpec().SetLong(target), CMacroArgSpec().SetLong(7));
    CMacroValue rounded;
    CallProcedure(u"Round", &rounded, CMacroArgSpec().SetDouble(ConvertUnit(kUnitMillimetre, value, target)),
                  CMacroArgSpec().SetLong(kelto::Dereferenced(digits).ToLong()));
    return kelto::Dereferenced(rounded).ToDouble();
}

void RecordGrid(const DialogValues& values) {
    using namespace grid_item;
    const int32_t unit = values.Long(kUnit);
    CMacroValue arguments;
    arguments.MakeArray();
    // Gives the array element for a key by reference, so that the setters below write straight
    // into the argument array.
    auto slot = [&arguments](int32_t key) -> CMacroValue& { return arguments.GetArray()->Slot(kelto::MacroArray::Key{key}); };
    slot(1).SetLong(values.IsOne(kShown) ? 1 : 0);
    slot(2).SetLong(MacroPattern(values.Long(kPattern)));
    slot(3).SetLong(values.Long(kColor));
    slot(4).SetLong(unit);
    // The intervals are the dialog's even for the fixed pattern, where the grid itself is given 2
    // and 1.
    slot(5).SetDouble(RecordedInterval(values.Number(kHInterval), unit));
    slot(6).SetDouble(RecordedInterval(values.Number(kVInterval), unit));
    slot(7).SetLong(values.Long(kHSnap));
    slot(8).SetLong(values.Long(kVSnap));
    slot(9).SetLong(values.Long(kSnapMode));
    // Recorded as 1 or 2, unlike the shown flag in slot 1, which is 1 or 0.
    slot(10).SetLong(values.IsOne(kFitMargins) ? 1 : 2);
    slot(11).SetLong(0);
    RecordStatement(kGridStatement, arguments);
}

}  // namespace

void ExecuteGridDetailSetProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    using namespace grid_item;
    const DialogValues values(*args.GetItem(0));
    SetWindowRedraw(false);
    const ViewObject image = ViewObjectMember(*CurrentPaneObject(), u"ImageSetup");
    const ViewObject grid = ViewObjectMember(*image, u"Grid");
    SetViewBool(*image, u"DisplayGrid", values.IsOne(kShown));
    const int32_t pattern = values.Long(kPattern);
    SetViewLong(*grid, u"Pattern", pattern);
    // Stays true for the fixed pattern and for intervals in lines and characters; the dialog's
    // item decides only in the last branch.
    bool fitMargins = true;
    if (pattern == kFixedPattern) {
        SetViewLong(*grid, u"LCHInterval", 2);
        SetViewLong(*grid, u"LCVInterval", 1);
        SetViewLong(*grid, u"LCHSnapDivide", 1);
        SetViewLong(*grid, u"LCVSnapDivide", 1);
        SetViewLong(*grid, u"Unit", kLineCharUnit);
    } else if (values.Long(kUnit) == kLineCharUnit) {
        // Line and character intervals are whole numbers with properties of their own, prefixed
        // LC; the last branch writes measured intervals as doubles to the unprefixed ones.
        SetViewLong(*grid, u"LCHInterval", values.Long(kHInterval));
        SetViewLong(*grid, u"LCVInterval", values.Long(kVInterval));
        SetViewLong(*grid, u"LCHSnapDivide", values.Long(kHSnap));
        SetViewLong(*grid, u"LCVSnapDivide", values.Long(kVSnap));
    } else {
        SetViewDouble(*grid, u"HInterval", values.Number(kHInterval));
        SetViewDouble(*grid, u"VInterval", values.Number(kVInterval));
        SetViewLong(*grid, u"HSnapDivide", values.Long(kHSnap));
        SetViewLong(*grid, u"VSnapDivide", values.Long(kVSnap));
        fitMargins = values.IsOne(kFitMargins);
    }
    SetViewLong(*grid, u"Unit", values.Long(kUnit));
    SetViewLong(*grid, u"Color", values.Long(kColor));
    SetViewLong(*grid, u"SnapMode", values.Long(kSnapMode));
    SetViewBool(*grid, u"IsAdjustMargin", fitMargins);
    if (IsRecording()) RecordGrid(values);
    SetWindowRedraw(true);
}

}  // namespace klib
