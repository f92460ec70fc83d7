/*
 * Saves the document of a window when it has unsaved changes and the mode, or the window's own ask
 * setting, allows it. The procedure unpacks its arguments and hands them to SaveCompanionDocument,
 * which first turns the mode into a decision and writes to the document only when that decision is
 * to save. During the save the document carries the property xvlSpecialQAM, set to true before and
 * put back to false on both the normal and the failing path.
 */
#include "library/file/companion_document_save.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/file_save.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kAskSaveMessage = 0x10307ca;
constexpr int32_t kAnswerYes = 5;
constexpr int32_t kAnswerNo = 6;
constexpr int32_t kEditAskSave = 0;
constexpr int32_t kEditAskQuestion = 1;
constexpr int32_t kEditAskNever = 2;
constexpr char16_t kEditInfo[] = u"xvlVlEditInfo";
constexpr char16_t kEditAsk[] = u"EditAsk";

enum class Decision { kSave, kSkip, kDeclined };

Decision DecideByEditAsk(kelto::CDispatchPart& window) {
    CMacroValue read;
    ReadMember(window, kEditInfo, read);
    CMacroValue resolved;
    // Kept in a local with the reference followed, because this value is changed and written back
    // whole after the answer "no".
    resolved.Copy(kelto::Dereferenced(read));
    const CMacroValue* ask = resolved.GetType() == kelto::macro_type::kArray && resolved.GetArray()
                                 ? resolved.GetArray()->Find(kelto::MacroArray::Key{std::u16string(kEditAsk)})
                                 : nullptr;
    const int32_t value = ask ? kelto::Dereferenced(*ask).ToLong() : kEditAskSave;
    if (value == kEditAskNever) return Decision::kSkip;
    if (value != kEditAskQuestion) return Decision::kSave;
    const int32_t answer = ShowErrorByCode(kAskSaveMessage, 1);
    if (answer == kAnswerYes) return Decision::kSave;
    if (answer != kAnswerNo) return Decision::kDeclined;
    // GetArray() needs no test here: the value 1 can only come from an entry that was found, since
    // a missing one reads as 0.
    resolved.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(kEditAsk)}).SetLong(kEditAskNever);
    RequireMember(PutPropertyByName(window, kEditInfo, CMacroArgSpec().SetValueRef(&resolved)));
    return Decision::kSave;
}

Decision DecideByMode(kelto::CDispatchPart& window, int32_t mode) {
    if (mode == 1) return DecideByEditAsk(window);
    return mode == 3 ? Decision::kSkip : Decision::kSave;
}

}  // namespace

int32_t SaveCompanionDocument(kelto::CDispatchPart& window, int32_t mode) {
    CMacroValue documentValue;
    ReadMember(window, u"Document", documentValue);
    const plat::ComPtr<kelto::CDispatchPart> document = ObjectOf(documentValue);
    RequireMember(static_cast<bool>(document));
    // Tested before the mode, so an unchanged document brings up no question even in mode 1.
    if (ReadBoolMember(*document, u"Saved")) return 0;
    switch (DecideByMode(window, mode)) {
    case Decision::kSkip:
        return 0;
    case Decision::kDeclined:
        return -1;
    case Decision::kSave:
        break;
    }
    RequireMember(PutPropertyByName(*document, u"xvlSpecialQAM", CMacroArgSpec().SetBool(true)));
    int32_t result = 0;
    try {
        result = SaveDocumentInPlace(*document, ReadFileOptions().backup, nullptr, false);
    } catch (...) {
        // The outcome of this reset is dropped on purpose: a check that raised an error here would
        // replace the save's own exception, which the caller should see.
        static_cast<void>(PutPropertyByName(*document, u"xvlSpecialQAM", CMacroArgSpec().SetBool(false)));
        throw;
    }
    RequireMember(PutPropertyByName(*document, u"xvlSpecialQAM", CMacroArgSpec().SetBool(false)));
    return result;
}

void QamExecDocumentSaveProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> window = ObjectOf(*args.GetItem(0));
    RequireMember(static_cast<bool>(window));
    // A call with one argument gets mode 0, which DecideByMode treats as a plain save.
    const int32_t mode = args.GetCount() > 1 ? kelto::Dereferenced(*args.GetItem(1)).ToLong() : 0;
    result.SetLong(SaveCompanionDocument(*window, mode));
}

}  // namespace klib
