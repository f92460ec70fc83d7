/*
 * Turns a kind number into a procedure name and calls that procedure with the given text and
 * False. The text is copied out of its argument first, and the in-call flag is up only around the
 * call itself; a kind without a procedure returns before the flag is touched.
 */
#include "library/documents/system_macro_run.h"

#include "library/documents/edition_project.h"
#include "library/frame/document_object_call.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

class CInCallFlag {
public:
    CInCallFlag() { SetInDocumentObjectCall(true); }
    ~CInCallFlag() { SetInDocumentObjectCall(false); }
    CInCallFlag(const CInCallFlag&) = delete;
    CInCallFlag& operator=(const CInCallFlag&) = delete;
};

const char16_t* ProcedureOfKind(int32_t kind) {
    switch (kind) {
        case system_macro_kind::kByName: return u"KELTO_RUNSMAC";
        case system_macro_kind::kStatement: return u"KELTO_RunStatement";
        case system_macro_kind::kFile: return u"KELTO_RunFileMacro";
        default: return nullptr;
    }
}

}  // namespace

void OnRunSysMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const CEditionProjectSwitch edition;
    const char16_t* procedure = ProcedureOfKind(kelto::Dereferenced(*args.GetItem(1)).ToLong());
    if (!procedure) return;
    kelto::CMacroValue text;
    text.Copy(kelto::Dereferenced(*args.GetItem(0)));
    // Being a local, it lowers the flag on a normal return and when the call throws.
    const CInCallFlag inCall;
    CallProcedure(procedure, nullptr, kelto::CMacroArgSpec().SetValueRef(&text), kelto::CMacroArgSpec().SetBool(0));
}

}  // namespace klib
