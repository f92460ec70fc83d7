#pragma once
// The named unit procedures of the format dialogs' macro code. Each has a CU_ name and most a
// DIZEZ_DLG name as well; both reach the bodies here (dialog_units.h has the rules).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// CU_GETDIGIT(unit, kind): the decimals of the unit for the kind.
void GetDigitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_GETUNITCAPTION(unit, kind?): the unit's caption.
void GetUnitCaptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_GETNOWUNIT(label): the unit the label's Caption names, -1 for none.
void GetNowUnitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_CHANGECAPTION(label, kind): the label's Caption advances to the next unit of the cycle.
void ChangeCaptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_CONVERTUNIT(from, value, to): the value converted.
void ConvertUnitProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DIZEZ_DLGCONVERTUNIT(from, value, to, kind): converted and scaled to the edit control's form.
void ConvertUnitScaledProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_CONVERTUNITCHAR(from, value, to, kind): converted, rounded and written as text.
void ConvertUnitCharProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// CU_MAKEDATA(array): a value triple "VAL", "MAX", "MIN" from elements 1, 2 and 3.
// DIZEZ_DLGMAKEDATA(value, maximum, minimum) reaches the same body with three numbers, which
// then are the triple.
void MakeDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
