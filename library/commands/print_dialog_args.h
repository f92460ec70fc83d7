#pragma once
// The values the print dialogs edit, kept in one keyed array for the whole run: the library
// fills it when a print dialog opens (INITIALIZEPRINTDIALOG), the dialog changes it
// (PUTPRINTDIALOGARGS) and the print command reads a copy back (GETPRINTDIALOGARGS). The print
// options the dialog remembers across runs are the dialog data of "印刷01": element 2 holds
// {background print, PostScript mode, gradation mode}.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr const char16_t* kPrintDialogDataName = u"印刷01";

// "PrintMode": the whole document, or the ranges the user selects.
namespace print_mode {
inline constexpr int32_t kPlain = 1;
inline constexpr int32_t kRanges = 3;
}  // namespace print_mode

// The saved print options {1: background print, 2: PostScript mode, 3: gradation mode}; 0 for
// an element the dialog data does not hold.
struct SavedPrintOptions {
    int32_t backgroundPrint = 0;
    int32_t postScriptMode = 0;
    int32_t gradationMode = 0;
};
SavedPrintOptions ReadSavedPrintOptions();
void StoreSavedPrintOptions(const SavedPrintOptions& options);

// The start values of a print dialog from the document, its page setup and paper; then the
// dialog's Reload when a dialog is given.
void InitializePrintDialog(kelto::CDispatchPart* dialog);
// A copy of the argument array.
void CopyPrintDialogArgs(kelto::CMacroValue& out);
// The long under a key of the argument array, 0 when it holds none.
int32_t PrintDialogLong(const kelto::CMacroValue& args, const char16_t* key);
// Empties the argument array (the library object's end).
void ClearPrintDialogArgs();

// INITIALIZEPRINTDIALOG(dialog), GETPRINTDIALOGARGS(), PUTPRINTDIALOGARGS(key, value).
void InitializePrintDialogProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetPrintDialogArgsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PutPrintDialogArgsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
