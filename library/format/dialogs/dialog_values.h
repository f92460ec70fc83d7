#pragma once
// The value slots of the format dialogs: up to 100 dialog items whose value the dialog's macro
// code keeps here in millimetres (and, for the kinds with a relative unit, in that unit) while
// the item's control shows a rounded image of it in the unit its label names. A unit switch
// redraws the control from the slot, so the stored value changes only when the user enters a
// different one. The slots, the value shown when editing began and the combo's range labels
// live as long as the library.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kDialogValueSlots = 100;

// A value with its bounds.
struct ValueTriple {
    double value = 0.0;
    double maximum = 0.0;
    double minimum = 0.0;
};

// A slot's values; a slot outside 1 to 100 reads as zeros.
struct DialogValueSlot {
    ValueTriple absolute;  // millimetres
    ValueTriple relative;  // the relative unit
};
DialogValueSlot ReadDialogValueSlot(int32_t slot);
// Releases the combo's range labels (the library object's end).
void ClearComboRangeLabels();

// CU_SETCOMBORANGE(max label, min label): the labels that show a combo's bounds.
void SetComboRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_INITVALUE(absolute triple, relative triple or empty, control, label, unit, kind, slot):
// the values clamped to their bounds, stored in the slot and shown. DIZEZ_DLGINITCOMBOVALUE
// takes the combo's range labels after these and sets them first.
void InitValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InitComboValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_CONVERTUNITCTRL(clicked, control, label, kind, slot): the label takes the clicked unit (or
// the next of the cycle when the label itself was clicked) and the control shows the slot in it.
// DIZEZ_DLGCONVERTCOMBOUNITCTRL takes and sets the range labels after these first.
void ConvertUnitControlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ConvertComboUnitControlProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_CHECKVALUESTART(control): remembers the value shown (and selects a combo's whole text).
void CheckValueStartProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_CHECKVALUEEND(control, label, kind, slot): true when a changed value went into the slot.
void CheckValueEndProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_CMBCLOSELIST(combo, label, kind, slot, item): true when the chosen item's value went into
// the slot.
void ComboCloseListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_CHECKCOMBOVALUE(combo, label, kind, max label, min label): true when the typed number lies
// within the bounds, its text then rounded and padded to the unit's decimals.
void CheckComboValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_GETDECIMALVALUE(control, label, kind, slot), DIZEZ_DLGGETDECIMALVALUE(control, label,
// slot): the slot's relative value when the label shows the relative unit, else millimetres.
void GetDecimalValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetDecimalValueNoKindProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_GETVALUEDATA(control, label, kind, slot): "UNT" the unit shown, "ABS" millimetres (plus
// 0.000000001), "REL" the relative value for the kinds that have one, else empty.
void GetValueDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
