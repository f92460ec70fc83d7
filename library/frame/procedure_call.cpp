#include "library/frame/procedure_call.h"

#include <optional>

#include "common/runtime/macro_error.h"
#include "common/dispatch/named_procedures.h"
#include "library/frame/ansi_member_name.h"
#include "library/frame/typed_arg_frame.h"

namespace klib {

void CallProcedureV(const kelto::CMacroString& name, kelto::CMacroValue* result, ArgSpecList specs) {
    TypedArgFrame frame(specs);
    const kelto::ProcedureBinding binding = kelto::BindProcedure(name.View());
    CallResult target(result);
    kelto::RunProcedure(binding, name.GetChars(), frame.Get(), target.Get());
}

void CallProcedureA(const char* name, kelto::CMacroArgs* args, kelto::CMacroValue* result) {
    AnsiMemberName converted;
    if (!ConvertAnsiMemberName(name, converted)) kelto::RaiseMacroError(kelto::MacroErrorCode::kProcedureNotFound);
    const kelto::ProcedureBinding binding = kelto::BindProcedure(converted.Get());
    std::optional<kelto::CMacroArgs> empty;
    kelto::CMacroArgs& frame = args ? *args : empty.emplace(0);
    const uint16_t noted = frame.GetCount();
    kelto::CMacroValue local;
    kelto::RunProcedure(binding, converted.Get(), frame, result ? *result : local);
    if (frame.GetCount() > noted) frame.Trim(noted);
}

}  // namespace klib
