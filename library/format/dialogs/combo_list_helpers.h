#pragma once
// Named procedures that the format dialogs' macro code calls for combos, lists and values, and
// the two pieces of state the macro procedures of one dialog share: the parent dialog of a
// custom dialog and the change-key flag. Arrays made here are indexed from 1.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// CSTM_SETPARENTDIALOG(value): the object given (a reference followed) is held as the parent
// dialog; anything else leaves none. CSTM_GETPARENTDIALOG(): it, or Nothing.
void SetParentDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetParentDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// Releases the parent dialog (the library object's end).
void ClearParentDialog();
// DLGGETCHANGEKEY(), DLGSETCHANGEKEY(flag).
void GetChangeKeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetChangeKeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// DLGSEPARATEFONT(text): {text before the first comma, text after it (empty without a comma)}.
void SeparateFontProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ARYORINDEX(a, b, overwrite): a copy of a with b's elements put in where a has none, or
// everywhere when overwrite is true.
void ArrayOrIndexProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DLGCHKVALRANGE(value, maximum, minimum): the value clamped; the maximum is tested before the
// minimum, and a bound that is no number ends the test with the value. The number returned is
// a long for an integer and a double for a real; a text counts as the number "Value" reads.
void CheckValueRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DLGEDITCHANGE(x): x snapped to a step of five (102 gives 100, 103 gives 105).
void EditChangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// DLGCMBSETSEL(combo): selects the combo's whole text.
void ComboSelectAllProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DLGCMBCHKCHGVAL(combo, max label, min label): the typed number's leading zeros dropped, then
// checked against the labels' bounds: 0 within (the text rewritten), -1 above the maximum and
// -2 below the minimum (the text becomes that bound's caption).
void ComboCheckValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The body of DLGCMBCHKCHGVAL, for the other dialog helpers.
int16_t CheckComboValue(kelto::CDispatchPart& combo, kelto::CDispatchPart& maxLabel, kelto::CDispatchPart& minLabel);
// DLGCMBCHARSIZEENTRY(combo, unit), DIZEZ_DLGENTRYCHARSIZE(combo, unit): the combo's list gets
// the 62 standard character sizes in the unit (0 millimetres, 1 inches, 2 points); any other
// unit enters nothing.
void ComboCharSizeEntryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DLGLSTGETIDXFROMCAPTION(list, caption): the 1-based index of the first item with exactly
// that caption, 0 for none, -1 for an empty list.
void ListIndexFromCaptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DLGLSTGETFOCUSDATA(list): {focused index, its caption}.
void ListFocusDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
