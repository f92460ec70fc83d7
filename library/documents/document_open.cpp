// CKeltoDocuments' OPEN: a load record made of its arguments, opened by the file commands' open.
#include "library/documents/argument_checks.h"
#include "library/documents/record_items.h"
#include "library/documents/document_call_part.h"
#include "library/documents/edition_project.h"
#include "library/documents/host_windows.h"
#include "library/documents/kelto_document.h"
#include "library/documents/kelto_documents.h"
#include "library/documents/object_error_map.h"
#include "library/frame/document_object_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kAskPassword = -1;      // the password the load asks for itself
constexpr uint32_t kBadPassword = 0x1010838;



}  // namespace

void CKeltoDocuments::Open(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const CEditionProjectSwitch edition;
    CMacroValue record;
    PutRecordItem(record, 1, kelto::Dereferenced(*args.GetItem(0)));
    // The password: absent is none; -1 leaves it out, so that the load asks for it; another value
    // that is no text is refused.
    const CMacroValue* password = GivenArgument(args, 1);
    if (!password) {
        PutRecordText(record, 2, u"");
    } else if (IsTextValue(*password)) {
        PutRecordItem(record, 2, *password);
    } else if (password->ToLong() != kAskPassword) {
        RaiseResultAsObjectError(kBadPassword);
    }
    const CMacroValue* loadType = GivenArgument(args, 2);
    if (loadType) {
        PutRecordItem(record, 3, *loadType);
    } else {
        PutRecordLong(record, 3, 0);
    }
    if (const CMacroValue* codeSet = GivenArgument(args, 3)) PutRecordItem(record, 9, *codeSet);
    // Form, fast, forced and load mode keep their places.
    for (uint32_t argument = 4; argument <= 7; ++argument) {
        if (const CMacroValue* value = GivenArgument(args, argument)) {
            PutRecordItem(record, static_cast<int32_t>(argument), *value);
        }
    }
    CMacroValue dialogData;
    PutRecordItem(dialogData, kDialogDataValues, record);

    CMacroValue allowed;
    CallProcedure(u"DOCUMENTMAXCHECK", &allowed, CMacroArgSpec().SetShort(0));
    if (!allowed.ToBool()) RaiseResultAsObjectError(WindowLimitCode());
    CMacroValue code;
    CallProcedure(u"EXECUTEDOCUMENTOPEN", &code, CMacroArgSpec().SetValueRef(&dialogData));
    RaiseResultAsObjectError(static_cast<uint32_t>(code.ToLong()));
    if (!FindActive()) RaiseUnexpected();
    result.SetLong(code.ToLong() % 10);
}

}  // namespace klib
