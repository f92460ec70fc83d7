/*
 * Keeps the exact values behind the format dialogs' controls in one library-wide table and draws
 * rounded images of them. An init call clamps the triples it is given, stores them in a slot and
 * draws the control; a unit switch changes the label's caption and draws again from the slot.
 * Editing runs as a pair: the start call remembers what the control shows, and the end call
 * compares against that and converts a changed entry back to millimetres or the relative unit.
 * Combos also write their bounds into two range labels, which have to be set before the combo is
 * drawn.
 */
#include "library/format/dialogs/dialog_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/combo_list_helpers.h"
#include "library/format/dialogs/dialog_controls.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroValue;
using kelto::MacroArray;

// One instance serves all dialogs, so the start value and the two labels belong to whichever item
// set them last.
struct DialogValueState {
    std::array<DialogValueSlot, kDialogValueSlots> slots{};
    double editStartValue = 0.0;
    plat::ComPtr<CDispatchPart> comboMaxLabel;
    plat::ComPtr<CDispatchPart> comboMinLabel;
};

DialogValueState& State() {
    static DialogValueState state;
    return state;
}

// Slots count from 1, so slot 1 is array index 0; this test has to come before the subtraction.
bool SlotInTable(int32_t slot) { return slot >= 1 && slot <= kDialogValueSlots; }

// The returned reference is good only while `holder` keeps the object, so the caller's holder must
// outlast its use.
CDispatchPart& ObjectArg(kelto::CMacroArgs& args, uint32_t index, plat::ComPtr<CDispatchPart>& holder) {
    holder = RequiredObject(*args.GetItem(index));
    return *holder;
}

// Follows a reference first and raises a type mismatch for anything but an array; a missing "VAL",
// "MAX" or "MIN" counts as 0.
ValueTriple ReadTriple(const CMacroValue& argument) {
    const CMacroValue& array = kelto::Dereferenced(argument);
    if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    const auto number = [&](const char16_t* key) {
        const CMacroValue* element = array.GetArray()->Find(MacroArray::Key{std::u16string(key)});
        return element ? kelto::Dereferenced(*element).ToDouble() : 0.0;
    };
    return {number(u"VAL"), number(u"MAX"), number(u"MIN")};
}

void ClampTriple(ValueTriple& triple) {
    if (triple.value > triple.maximum) {
        triple.value = triple.maximum;
    } else if (triple.value < triple.minimum) {
        triple.value = triple.minimum;
    }
}

// Counts the digits before the decimal point by repeated division: 210.5 runs through 210, 21 and
// 2 and gives 3, while 0.5 gives 0. The limit of 400 lies above the 309 digits a double can have
// and ends the loop for infinity, which division does not make smaller.
int32_t IntegerDigits(double value) {
    double whole = std::fabs(std::trunc(value));
    int32_t count = 0;
    while (whole >= 1.0 && count < 400) {
        whole = std::floor(whole / 10.0);
        ++count;
    }
    return count;
}

// The edit control holds whole steps of the last decimal: 25.4 mm shown in inches with 2 decimals
// goes in as 100. CheckValueEndProcedure undoes this scaling, so the two must change together.
void ShowInEditValue(CDispatchPart& control, int32_t unit, int32_t kind, const ValueTriple& absolute,
                     const ValueTriple& relative) {
    const int32_t digits = UnitDigits(unit, kind);
    ValueTriple shown;
    if (unit == kUnitRelative) {
        // Relative values of kinds 3 and 4 go in as tenths, so 12.5 becomes 125.
        const double factor = kind == 3 || kind == 4 ? 10.0 : 1.0;
        shown = {relative.value * factor, relative.maximum * factor, relative.minimum * factor};
    } else {
        const auto image = [&](double millimetres) {
            return ScaleByDigits(ConvertUnit(kUnitMillimetre, millimetres, unit), digits);
        };
        shown = {image(absolute.value), image(absolute.maximum), image(absolute.minimum)};
    }
    // The wider scaled bound sets the digit count, but there is at least one digit more than
    // decimals: a bound of 2100 with 1 decimal gives 4, a bound of 50 with 2 decimals gives 3,
    // which leaves room for the zero in 0.50.
    const int32_t count = std::max(IntegerDigits(shown.maximum), IntegerDigits(shown.minimum));
    PutControlLong(control, u"Figure", digits < count ? count : digits + 1);
    PutControlLong(control, u"Digit", digits);
    PutControlDouble(control, u"Max", shown.maximum);
    PutControlDouble(control, u"Min", shown.minimum);
    PutControlDouble(control, u"Value", shown.value);
}

void ShowInCombo(CDispatchPart& combo, int32_t unit, int32_t kind, const ValueTriple& absolute,
                 const ValueTriple& relative) {
    // The relative triple is already in the shown unit, and ConvertUnit leaves the relative unit
    // as it is, so naming millimetres as the source in `text` changes nothing there.
    const ValueTriple& source = unit == kUnitRelative ? relative : absolute;
    const auto text = [&](double number) { return ConvertUnitText(kUnitMillimetre, number, unit, kind); };
    const std::u16string maximum = text(source.maximum);
    const std::u16string minimum = text(source.minimum);
    DialogValueState& state = State();
    // Before any range labels were given the bounds are shown nowhere.
    if (state.comboMaxLabel) SetCaption(*state.comboMaxLabel, maximum);
    if (state.comboMinLabel) SetCaption(*state.comboMinLabel, minimum);
    const size_t longer = std::max(maximum.size(), minimum.size());
    // A negative minimum leaves one place more for the sign: "100.0" and "-10.0" are both 5 long
    // and give a limit of 6.
    PutControlLong(combo, u"MaxLength", static_cast<int32_t>(longer + (source.minimum < 0.0 ? 1 : 0)));
    PutControlText(combo, u"Text", text(source.value));
}

// A control of any other kind is left as it is; its slot holds the values all the same.
void ShowSlot(CDispatchPart& control, int32_t unit, int32_t kind, const DialogValueSlot& slot) {
    switch (ValueControlKindOf(control)) {
    case ValueControlKind::kEditValue: ShowInEditValue(control, unit, kind, slot.absolute, slot.relative); break;
    case ValueControlKind::kCombo: ShowInCombo(control, unit, kind, slot.absolute, slot.relative); break;
    case ValueControlKind::kOther: break;
    }
}

// Replaces the slot's value (absolute or relative) when it differs by more than 0.00001.
bool StoreSlotValue(int32_t slot, bool relative, double value) {
    if (!SlotInTable(slot)) return false;
    DialogValueSlot& stored = State().slots[slot - 1];
    double& target = relative ? stored.relative.value : stored.absolute.value;
    // Differences this small can come from converting to a unit and back, so they are no change:
    // 25.400001 over a stored 25.4 returns false and keeps 25.4.
    if (std::fabs(target - value) <= 0.00001) return false;
    target = value;
    return true;
}

// A combo's number typed in `unit`: the relative value in unit 4, else millimetres.
bool StoreComboNumber(int32_t slot, int32_t unit, double number) {
    if (unit == kUnitRelative) return StoreSlotValue(slot, true, number);
    return StoreSlotValue(slot, false, ConvertUnit(unit, number, kUnitMillimetre));
}

// Both labels are fetched before the old pair is released, so an exception from either fetch
// leaves the earlier pair in place.
void TakeComboRangeLabels(kelto::CMacroArgs& args, uint32_t first) {
    plat::ComPtr<CDispatchPart> maximum = RequiredObject(*args.GetItem(first));
    plat::ComPtr<CDispatchPart> minimum = RequiredObject(*args.GetItem(first + 1));
    ClearComboRangeLabels();
    State().comboMaxLabel = std::move(maximum);
    State().comboMinLabel = std::move(minimum);
}

// The slot's value in the unit the label (argument 1) shows: relative or millimetres.
double DecimalValue(kelto::CMacroArgs& args, uint32_t slotIndex) {
    plat::ComPtr<CDispatchPart> label;
    ObjectArg(args, 1, label);
    const DialogValueSlot slot = ReadDialogValueSlot(LongArgument(args, slotIndex));
    return LabelUnit(*label) == kUnitRelative ? slot.relative.value : slot.absolute.value;
}

// True is written as -1, the macro language's form with all bits set.
void StoreResult(CMacroValue& result, bool value) { result.SetBool(value ? -1 : 0); }

}  // namespace

DialogValueSlot ReadDialogValueSlot(int32_t slot) {
    return SlotInTable(slot) ? State().slots[slot - 1] : DialogValueSlot{};
}

void ClearComboRangeLabels() {
    State().comboMaxLabel = {};
    State().comboMinLabel = {};
}

void SetComboRangeProcedure(kelto::CMacroArgs& args, CMacroValue&) { TakeComboRangeLabels(args, 0); }

// All arguments are read before anything is changed here, so an exception from one of them leaves
// slot, label and control as they were.
void InitValueProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ValueTriple absolute = ReadTriple(*args.GetItem(0));
    const CMacroValue& relativeArgument = kelto::Dereferenced(*args.GetItem(1));
    ValueTriple relative;
    // An empty argument leaves the relative triple at zeros.
    if (relativeArgument.GetType() != kelto::macro_type::kEmpty) relative = ReadTriple(relativeArgument);
    plat::ComPtr<CDispatchPart> control;
    plat::ComPtr<CDispatchPart> label;
    ObjectArg(args, 2, control);
    ObjectArg(args, 3, label);
    const int32_t unit = LongArgument(args, 4);
    const int32_t kind = LongArgument(args, 5);
    const int32_t slot = LongArgument(args, 6);
    ClampTriple(absolute);
    // For kinds without relative values the relative triple is stored as it was given.
    if (HasRelativeValues(kind)) ClampTriple(relative);
    const DialogValueSlot values{absolute, relative};
    // Values for a slot outside the table are still shown below but not kept, so a later unit
    // switch would draw zeros.
    if (SlotInTable(slot)) State().slots[slot - 1] = values;
    SetCaption(*label, UnitCaption(unit, kind));
    ShowSlot(*control, unit, kind, values);
}

void InitComboValueProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    // ShowInCombo writes the bounds into the held labels, so the labels must be in place before
    // the combo is drawn. They follow the seven arguments shared with InitValueProcedure.
    TakeComboRangeLabels(args, 7);
    InitValueProcedure(args, result);
}

void ConvertUnitControlProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    plat::ComPtr<CDispatchPart> clicked;
    plat::ComPtr<CDispatchPart> control;
    plat::ComPtr<CDispatchPart> label;
    ObjectArg(args, 0, clicked);
    ObjectArg(args, 1, control);
    ObjectArg(args, 2, label);
    const int32_t kind = LongArgument(args, 3);
    // The origin of the click is told by control name: on the label itself the unit moves on in
    // its cycle, on another control that control's caption becomes the label's.
    if (ControlText(*clicked, u"Name") == ControlText(*label, u"Name")) {
        SetCaption(*label, NextUnitCaption(LabelUnit(*label), kind));
    } else {
        SetCaption(*label, ControlText(*clicked, u"Caption"));
    }
    // The unit is read back from the new caption. The slot is not written, so cycling through the
    // units and back adds no rounding error.
    ShowSlot(*control, LabelUnit(*label), kind, ReadDialogValueSlot(LongArgument(args, 4)));
}

void ConvertComboUnitControlProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    TakeComboRangeLabels(args, 5);
    ConvertUnitControlProcedure(args, result);
}

void CheckValueStartProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    plat::ComPtr<CDispatchPart> control;
    ObjectArg(args, 0, control);
    switch (ValueControlKindOf(*control)) {
    // This is the scaled number just as CheckValueEndProcedure reads it, so the two can be
    // compared without conversion.
    case ValueControlKind::kEditValue: State().editStartValue = ControlNumber(*control, u"Value"); break;
    case ValueControlKind::kCombo: {
        const std::u16string text = ControlText(*control, u"Text");
        State().editStartValue = NumberOfText(text);
        PutControlLong(*control, u"SelLength", static_cast<int32_t>(text.size()));
        PutControlLong(*control, u"SelStart", 0);
        break;
    }
    case ValueControlKind::kOther: break;
    }
}

void CheckValueEndProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    plat::ComPtr<CDispatchPart> control;
    plat::ComPtr<CDispatchPart> label;
    ObjectArg(args, 0, control);
    ObjectArg(args, 1, label);
    const int32_t kind = LongArgument(args, 2);
    const int32_t slot = LongArgument(args, 3);
    const ValueControlKind controlKind = ValueControlKindOf(*control);
    double entered = 0.0;
    if (controlKind == ValueControlKind::kEditValue) {
        // A number outside the control's bounds counts as the nearer bound; the control itself is
        // not rewritten here.
        ValueTriple shown{ControlNumber(*control, u"Value"), ControlNumber(*control, u"Max"),
                          ControlNumber(*control, u"Min")};
        ClampTriple(shown);
        entered = shown.value;
    } else if (controlKind == ValueControlKind::kCombo) {
        entered = NumberOfText(ControlText(*control, u"Text"));
    } else {
        StoreResult(result, false);
        return;
    }
    // An unchanged control must not be stored, because it shows a rounded image: 10 mm shown as
    // 0.39 inch would come back as 9.906 mm.
    if (entered == State().editStartValue) {
        StoreResult(result, false);
        return;
    }
    const int32_t unit = LabelUnit(*label);
    const bool relative = unit == kUnitRelative;
    double value = entered;
    if (controlKind == ValueControlKind::kEditValue) {
        if (relative) {
            // Undoes the factor of ShowInEditValue: 125 becomes 12.5.
            if (kind == 3 || kind == 4) value *= 0.1;
        } else {
            // The decimals come off before the unit is converted: 100 with 2 decimals is 1.00 inch
            // and then 25.4 mm. A digit count of 0 or less skips the loop.
            for (int32_t i = UnitDigits(unit, kind); i > 0; --i) value *= 0.1;
            value = ConvertUnit(unit, value, kUnitMillimetre);
        }
    } else if (!relative) {
        // A combo's text carries its own decimal point, so the unit conversion is all that is left
        // to do.
        value = ConvertUnit(unit, value, kUnitMillimetre);
    }
    const bool stored = StoreSlotValue(slot, relative, value);
    if (stored) State().editStartValue = value;
    StoreResult(result, stored);
}

void ComboCloseListProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    plat::ComPtr<CDispatchPart> combo;
    plat::ComPtr<CDispatchPart> label;
    ObjectArg(args, 0, combo);
    ObjectArg(args, 1, label);
    const int32_t slot = LongArgument(args, 3);
    const CMacroValue& item = kelto::Dereferenced(*args.GetItem(4));
    CMacroValue index;
    // Text that is not empty is passed on as the cell's index unchanged, empty text stands for
    // cell 0, and any other value is turned into a whole number.
    if (IsTextValue(item) && !TextOf(item).empty()) {
        index.Copy(item);
    } else if (IsTextValue(item)) {
        index.SetLong(0);
    } else {
        index.SetLong(item.ToLong());
    }
    const double chosen = NumberOfText(CellCaption(*combo, index));
    // Choosing the number that editing began with leaves the slot's exact value in place.
    if (chosen == State().editStartValue) {
        StoreResult(result, false);
        return;
    }
    StoreResult(result, StoreComboNumber(slot, LabelUnit(*label), chosen));
}

void CheckComboValueProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    plat::ComPtr<CDispatchPart> combo;
    plat::ComPtr<CDispatchPart> label;
    plat::ComPtr<CDispatchPart> maximum;
    plat::ComPtr<CDispatchPart> minimum;
    ObjectArg(args, 0, combo);
    ObjectArg(args, 1, label);
    ObjectArg(args, 3, maximum);
    ObjectArg(args, 4, minimum);
    // An answer of 0 means the number lies within the bounds; otherwise the text stays as typed.
    // The slot is not written in either case.
    const bool within = CheckComboValue(*combo, *maximum, *minimum) == 0;
    if (within) {
        const int32_t unit = LabelUnit(*label);
        const double typed = NumberOfText(ControlText(*combo, u"Text"));
        // The unit is the same on both sides, so the number is just rounded and padded: with 2
        // decimals 12.5 becomes "12.50".
        PutControlText(*combo, u"Text", ConvertUnitText(unit, typed, unit, LongArgument(args, 2)));
    }
    StoreResult(result, within);
}

void GetDecimalValueProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetDouble(DecimalValue(args, 3));
}

void GetDecimalValueNoKindProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetDouble(DecimalValue(args, 2));
}

void GetValueDataProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    plat::ComPtr<CDispatchPart> label;
    ObjectArg(args, 1, label);
    const int32_t kind = LongArgument(args, 2);
    const DialogValueSlot slot = ReadDialogValueSlot(LongArgument(args, 3));
    CMacroValue data;
    data.MakeArray();
    MacroArray& array = *data.GetArray();
    array.Slot(MacroArray::Key{std::u16string(u"UNT")}).SetLong(LabelUnit(*label));
    array.Slot(MacroArray::Key{std::u16string(u"ABS")}).SetDouble(slot.absolute.value + 0.000000001);
    // The entry is made for every kind, so macro code finds "REL" even where its value is empty.
    CMacroValue& relative = array.Slot(MacroArray::Key{std::u16string(u"REL")});
    if (HasRelativeValues(kind)) relative.SetDouble(slot.relative.value);
    result.Clear();
    result.Copy(data);
}

}  // namespace klib
