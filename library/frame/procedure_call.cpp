/*
 * Runs a procedure found by its wide or 8-bit name, with an argument frame and a place for the
 * result. The wide forms meet in CallProcedureV, while the 8-bit one converts its name and runs on
 * the caller's own frame. Stack objects undo the frame changes, also when an error passes.
 */
#include "library/frame/procedure_call.h"

#include "common/runtime/macro_error.h"
#include "common/dispatch/named_procedures.h"
#include "library/frame/ansi_member_name.h"
#include "library/frame/typed_arg_frame.h"

namespace klib {

void CallProcedureV(const kelto::CMacroString& name, kelto::CMacroValue* result, ArgSpecList specs) {
    TypedArgFrame frame(specs);
    const kelto::ProcedureBinding binding = kelto::BindProcedure(name.View());
    // Made after the binding because its constructor clears the caller's result: an unknown name
    // leaves that result as it was.
    CallResult target(result);
    kelto::RunProcedure(binding, name.GetChars(), frame.Get(), target.Get());
}

bool CallBoolProcedure(const char16_t* name) {
    kelto::CMacroValue answer;
    CallProcedure(name, &answer);
    return kelto::Dereferenced(answer).ToBool();
}

void CallProcedureA(const char* name, kelto::CMacroArgs* args, kelto::CMacroValue* result) {
    AnsiMemberName converted;
    if (!ConvertAnsiMemberName(name, converted)) kelto::RaiseMacroError(kelto::MacroErrorCode::kProcedureNotFound);
    const kelto::ProcedureBinding binding = kelto::BindProcedure(converted.Get());
    CallerFrame frame(args);
    kelto::CMacroValue local;
    kelto::RunProcedure(binding, converted.Get(), frame.Get(), result ? *result : local);
}

}  // namespace klib
