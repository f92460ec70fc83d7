/*
 * Answers the calls of the document check and of the password question from plain fields that a
 * test sets, and counts or lists some calls for the test to look at afterwards. Opening a path
 * whose state is 0 sets `openName`, which the name and type getters read until Close empties it.
 * The dialog and the code that shows it exchange values through the filer's global store, under
 * "QAMExec" and "Password".
 */
#include "tests/library/file/document_check_fixture.h"

#include "common/runtime/macro_array.h"
#include "library/file/filer_global_store.h"
#include "library/file/macro_value_reading.h"

namespace klib::test {

// The path is listed before its state is looked up, so `opened` holds failed tries too. A state
// other than 0 leaves `openName` as it was.
void CCheckedFile::Open(CMacroArgs& args, CMacroValue& result) {
    const std::u16string path = TextOf(*args.GetItem(0));
    opened.push_back(path);
    const auto found = states.find(path);
    const int32_t state = found == states.end() ? 1 : found->second;
    if (state == 0) openName = path;
    result.SetLong(state);
}

void CCheckedFile::Close(CMacroArgs&, CMacroValue&) {
    openName.clear();
    ++closes;
}

void CCheckedFile::GetFullName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, openName); }
void CCheckedFile::GetType(CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, openName.empty() ? u"" : type);
}
void CCheckedFile::GetHasPassword(CMacroArgs&, CMacroValue& result) { result.SetLong(password.empty() ? 0 : 1); }
void CCheckedFile::CheckPassword(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(TextOf(*args.GetItem(0)) == password ? 1 : 0);
}
void CCheckedFile::DocClose(CMacroArgs&, CMacroValue&) { ++docCloses; }

void CCheckedFile::GetBeforeConvertType(CMacroArgs&, CMacroValue& result) {
    result.MakeArray();
    SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"APPLICATION")}), application);
    result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"MAJOR")}).SetLong(major);
}

void CCheckedFile::IsEnableRead(CMacroArgs&, CMacroValue& result) { result.SetLong(0); }

// The answer runs opposite to CheckPassword: 0 accepts the text and 1 refuses it. The text is
// argument 1, after the path, which is not looked at.
void CCheckEngine::CheckPasswordQxw(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(oldFormatPassword.empty() || TextOf(*args.GetItem(1)) == oldFormatPassword ? 0 : 1);
}

void CCheckEngine::CreateObject(CMacroArgs& args, CMacroValue& result) {
    if (TextOf(*args.GetItem(0)) == u"VL.Document.1") {
        result.SetObject(&file->DispatchPart(), kelto::macro_ref::kAddRef);
    } else {
        // Any other class name gets the engine itself, which so doubles as the document utility.
        result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
    }
}

void CCheckEngine::CheckPathType(CMacroArgs&, CMacroValue& result) { result.SetLong(pathType); }

PasswordDialogState& PasswordDialog() {
    static PasswordDialogState state;
    return state;
}

void OpenDialog(CMacroArgs& args, CMacroValue& result) {
    PasswordDialogState& dialog = PasswordDialog();
    ++dialog.shown;
    dialog.arguments = static_cast<int32_t>(args.GetCount());
    CMacroValue key;
    SetTextValue(key, u"QAMExec");
    CMacroValue companion;
    FetchFilerGlobal(key, companion);
    dialog.companionSeen = companion.ToBool();
    // A cancel returns before anything is stored, so "Password" keeps whatever the store held.
    if (dialog.cancel) {
        result.SetLong(1);
        return;
    }
    SetTextValue(key, u"Password");
    CMacroValue typed;
    SetTextValue(typed, dialog.typed);
    StoreFilerGlobal(key, typed);
    result.SetLong(0);
}

}  // namespace klib::test
