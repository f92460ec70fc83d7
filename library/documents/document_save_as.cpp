// CKeltoDocument's SAVEAS: the save type and name worked out here, the save itself run by the
// file commands' save with the values of the save-as dialog.
#include <array>
#include <string>

#include "library/documents/argument_checks.h"
#include "library/documents/record_items.h"
#include "common/runtime/macro_error.h"
#include "library/documents/document_activation.h"
#include "library/documents/document_call_part.h"
#include "library/documents/edition_project.h"
#include "library/documents/kelto_document.h"
#include "library/documents/object_error_map.h"
#include "library/documents/save_type_names.h"
#include "library/frame/document_object_call.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The save-as parameters, numbered as the save with the dialog's values reads them.
namespace save_as_item {
constexpr int32_t kName = 1;
constexpr int32_t kTitle = 2;
constexpr int32_t kPassword = 3;
constexpr int32_t kKeyword = 4;
constexpr int32_t kTypeName = 5;
constexpr int32_t kFast = 6;
constexpr int32_t kReadOnly = 7;
constexpr int32_t kLinkItem = 8;
constexpr int32_t kVisual = 9;
constexpr int32_t kVisualPage = 10;
constexpr int32_t kExtract = 11;
constexpr int32_t kBackup = 12;
constexpr int32_t kTextCodeSet = 13;
}  // namespace save_as_item

constexpr int32_t kSaveCancelled = -1;

// The arguments of SAVEAS, from 0.
namespace save_as_argument {
constexpr uint32_t kTitle = 1;
constexpr uint32_t kPassword = 2;
constexpr uint32_t kKeyword = 3;
constexpr uint32_t kSaveType = 4;
constexpr uint32_t kTextCodeSet = 5;
constexpr uint32_t kReadOnly = 6;
constexpr uint32_t kLinkItem = 7;
constexpr uint32_t kExtract = 8;
}  // namespace save_as_argument

// The save type argument: a name of the table, or a code that has one; absent is 0. Anything
// else raises the runtime's invalid-call error rather than saving under no type.
int32_t SaveTypeArgument(kelto::CMacroArgs& args) {
    const CMacroValue* given = GivenArgument(args, save_as_argument::kSaveType);
    if (!given) return 0;
    const int32_t code = IsTextValue(*given) ? SaveTypeFromName(TextOf(*given)) : given->ToLong();
    if (SaveTypeName(code).empty()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return code;
}

// "Stdlib"."GetCurrentDirectory"(0); RPC_E_UNEXPECTED when the host does not tell it.
std::u16string CurrentFolder() {
    const plat::ComPtr<kelto::CDispatchPart> stdlib = GetGlobalObject(u"Stdlib");
    CMacroValue folder;
    if (!stdlib || !CallMethodByName(*stdlib, u"GetCurrentDirectory", &folder, CMacroArgSpec().SetLong(0))) {
        RaiseUnexpected();
    }
    return TextOf(folder);
}

bool HasFolder(const std::u16string& name) { return name.find_first_of(u"\\/") != std::u16string::npos; }


}  // namespace

void CKeltoDocument::SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    using namespace save_as_item;
    const CEditionProjectSwitch edition;
    int32_t saveType = SaveTypeArgument(args);
    const std::u16string given = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    const std::u16string name = PrepareSaveName(given, HasFolder(given) ? u"" : CurrentFolder(), saveType);
    if (name.empty()) RaiseUnexpected();

    CMacroValue parameters;
    PutRecordText(parameters, kName, name);
    PutRecordText(parameters, kTypeName, SaveTypeName(saveType));
    for (const int32_t unused : {kFast, kVisual, kVisualPage, kBackup}) PutRecordLong(parameters, unused, 0);
    struct Given {
        int32_t item;
        uint32_t argument;
    };
    for (const Given given : {Given{kTitle, save_as_argument::kTitle}, Given{kPassword, save_as_argument::kPassword},
                              Given{kKeyword, save_as_argument::kKeyword}, Given{kReadOnly, save_as_argument::kReadOnly},
                              Given{kLinkItem, save_as_argument::kLinkItem}, Given{kExtract, save_as_argument::kExtract},
                              Given{kTextCodeSet, save_as_argument::kTextCodeSet}}) {
        if (const CMacroValue* value = GivenArgument(args, given.argument)) PutRecordItem(parameters, given.item, *value);
    }
    CMacroValue dialogData;
    PutRecordItem(dialogData, kDialogDataValues, parameters);

    const CDocumentActivation activation(*this);
    SetWarningMode(0);
    CMacroValue code;
    CallProcedure(u"EXECUTEDOCUMENTSAVEAS", &code, CMacroArgSpec().SetValueRef(&dialogData), CMacroArgSpec().SetLong(0));
    const int32_t result = code.ToLong();
    if (result != kSaveCancelled) RaiseResultAsObjectError(static_cast<uint32_t>(result));
}

}  // namespace klib
