/*
 * Two thin procedures that pass their first argument on to named procedures, one turning the code
 * of a document check into a bool, the other opening the file selection dialog.
 */
#include "library/chart/chart_file_checks.h"

#include "common/runtime/macro_array.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The document check in quiet mode: results come back as codes, no message is shown.
constexpr int32_t kQuietProtectionCheck = 1002;

}  // namespace

void IsProtectedFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    CMacroValue options;
    options.MakeArray();
    options.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"QUG")}).SetLong(1);
    CMacroValue path;
    // The check receives a reference to this local value, not to the caller's argument.
    path.Copy(kelto::Dereferenced(*args.GetItem(0)));
    CMacroValue answer;
    CallProcedure(u"VLDOCMANAGEMENT", &answer, CMacroArgSpec().SetValueRef(&path),
                  CMacroArgSpec().SetLong(kQuietProtectionCheck), CMacroArgSpec().SetArray(options.GetArray()));
    const int32_t code = kelto::Dereferenced(answer).ToLong();
    result.Clear();
    // Codes 0 and 1 both give False; 2 and -1 alike give True.
    result.SetBool(code != 0 && code != 1);
}

void OpenChartFileDialogProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue parent;
    parent.Copy(kelto::Dereferenced(*args.GetItem(0)));
    // The parent has to be set first, because the open call below carries only the dialog's name
    // and an empty argument.
    CallProcedure(u"FILERSETPARENTDOBJECT", nullptr, CMacroArgSpec().SetValueRef(&parent));
    CallProcedure(u"OpenDialog", nullptr, CMacroArgSpec().SetWide(u"FileS01"), CMacroArgSpec());
}

}  // namespace klib
