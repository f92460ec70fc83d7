/*
 * Each library member passes a fixed label to one shared helper, which logs the call, checks the
 * in-call flag, overwrites the first argument and answers the label as text. The label names both
 * library and member, so a test can tell from the answer alone which of two equally named members
 * ran. Both libraries write to a single log that lives as long as the program.
 */
#include "tests/library/macros/fake_function_library.h"

#include "common/runtime/macro_error.h"
#include "library/frame/document_object_call.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

void NoteLibraryCall(const char* call, kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LibraryLog().calls.emplace_back(call);
    // The flag only ever goes down here, so a single call made outside a document object call
    // shows even after later good ones.
    if (!IsInDocumentObjectCall()) LibraryLog().flagSetDuringCalls = false;
    // A by-reference argument is changed; the folder's caller must not see it.
    if (args.GetCount() > 0) {
        // Following the reference makes the 99 land in the caller's own variable if the original
        // argument was passed on.
        kelto::CMacroValue& argument = kelto::Dereferenced(*args.GetItemAt(0));
        argument.Clear();
        argument.SetLong(99);
    }
    SetTextValue(result, std::u16string(call, call + std::char_traits<char>::length(call)));
}

}  // namespace

FunctionLibraryLog& LibraryLog() {
    static FunctionLibraryLog log;
    return log;
}

void CFirstFunctionLibrary::SearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    NoteLibraryCall("first SEARCHSTRING", args, result);
}
void CFirstFunctionLibrary::Bold(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    NoteLibraryCall("first BOLD", args, result);
}
void CFirstFunctionLibrary::Outside(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    NoteLibraryCall("first NOTINTHEFOLDER", args, result);
}
void CSecondFunctionLibrary::SearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    NoteLibraryCall("second SEARCHSTRING", args, result);
}
void CSecondFunctionLibrary::ZoomFrame(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    NoteLibraryCall("second ZOOMFRAME", args, result);
}
void CSecondFunctionLibrary::Fail(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    NoteLibraryCall("second CANCELFONT", args, result);
    // Raised after the call is noted, so the log shows the failing member was reached.
    kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
}

}  // namespace klib::test
