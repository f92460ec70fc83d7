#pragma once
// The chain of field dialogs: the loop that opens "Field01" to "Field08" as the execution mode
// says and lets the user point at a field in the document to take its parameters over; the
// dialogs filled from a field parameter array or from the field at the cursor; the state's
// getters and setters; the kind list of the kind dialogs.
//
// A dialog that closes without calling SetFieldExecutionMode (a host whose dialogs do not) leads
// the chain by its answer: a cancel cancels it, a confirmed
// "Field01" opens the dialog of the kind it holds, a confirmed kind dialog applies. The loop
// opens at most kMostFieldDialogs dialogs and lets the user point at most kMostFieldPointings
// times; past either it ends as cancelled.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kMostFieldDialogs = 64;
inline constexpr int32_t kMostFieldPointings = 64;

// Runs the loop from the current execution mode; true when the chain was cancelled (mode 0).
// A failure of the host inside the loop is reported, the window put back, and the chain ends
// as cancelled.
bool RunFieldDialogs();
// Fills the kind dialog and "Field01" from a field parameter array; the mode becomes 10 + kind.
void TakeFieldParameters(const kelto::CMacroValue& parameters);
// The same from the field at the cursor; false when the cursor stands on no field.
bool TakeFieldAtCursor();
// Value 3 (print-merge insertion) of the chosen kind's dialog; 0 for page numbers and document
// information.
int32_t InsertionSpecification();
// The kind dialog of `kind` run on its own, with the window left out of neutral mode.
void OpenFieldDialogOfKind(int32_t kind);

// OPENFIELDDIALOG, GETFIELDPARAMETERFORRANGE(array), GETFIELDPARAMETERONCURSOR,
// GETFIELDEXECUTIONMODE, SETFIELDEXECUTIONMODE(long), GETSASIKOMIENABLE, SETSASIKOMIENABLE(long),
// GETSASIKOMIFLAG, the five OPEN...FIELDDIALOG, ENTRYFIELDSUBDIALOG(list, label).
void OpenFieldDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetFieldParameterForRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetFieldParameterOnCursorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetFieldExecutionModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetFieldExecutionModeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetInsertionEnableProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetInsertionEnableProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetInsertionFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenCharacterFieldDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenNumeralFieldDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenDateFieldDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenTimeFieldDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenPageNumberFieldDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void EntryFieldSubDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
