/*
 * Asks the user for a document's password and hands back either the accepted text or a numeric
 * outcome code. FilerManagePassword opens a path in the shared object when it is given no object,
 * then picks one of two checks: the document's own `CheckPassword`, or the utility's
 * `CheckPasswordQXW` for version 3 files. Both run through the same question loop,
 * AskUntilAnswered. The dialogs answer through the filer's global store: `FullName` and `QAMExec`
 * are put there before the password dialog opens, and `Password` is taken out after it closes with
 * OK.
 */
#include "library/file/document_password.h"

#include <string>

#include "library/file/document_management.h"
#include "library/file/filer_global_store.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kMessageWrongPassword = 0x1030837;
constexpr int32_t kAnswerRetry = 2;

void StoreGlobal(const char16_t* name, const CMacroValue& value) {
    CMacroValue key;
    SetTextValue(key, name);
    StoreFilerGlobal(key, value);
}

void StoreCompanionFlag(bool companion) {
    CMacroValue flag;
    flag.SetBool(companion ? 1 : 0);
    StoreGlobal(u"QAMExec", flag);
}

// The text the dialog stored, taken out of the store so that no password stays behind there.
std::u16string TypedPassword() {
    CMacroValue key;
    SetTextValue(key, u"Password");
    CMacroValue typed;
    FetchFilerGlobal(key, typed);
    StoreFilerGlobal(key, CMacroValue());
    return TextOf(typed);
}

// Shows the "Password" dialog; true when it closed with OK.
bool AskPassword(const std::u16string& fullName, bool withSecondArgument) {
    CMacroValue name;
    SetTextValue(name, fullName);
    StoreGlobal(u"FullName", name);
    CMacroValue closed;
    if (withSecondArgument) {
        CallProcedure(u"OpenDialog", &closed, CMacroArgSpec().SetWide(u"Password"), CMacroArgSpec().SetWide(u""));
    } else {
        CallProcedure(u"OpenDialog", &closed, CMacroArgSpec().SetWide(u"Password"));
    }
    // A dialog result of 0 counts as OK; any other number is treated as a cancel.
    return Dereferenced(closed).ToLong() == 0;
}

void CallMember(kelto::CDispatchPart& document, const char16_t* name) {
    RequireMember(CallMethodByName(document, name, nullptr));
}

// The question loop: `accepts` checks a typed password.
template <class Accepts>
void AskUntilAnswered(kelto::CDispatchPart& document, const std::u16string& fullName, bool withSecondArgument,
                      Accepts accepts, CMacroValue& outcome) {
    // There is no limit on attempts. A refused password leads back to the dialog only when the
    // message is answered with 2; every other answer ends the loop with kWrongPassword.
    for (;;) {
        if (!AskPassword(fullName, withSecondArgument)) {
            outcome.SetLong(password_outcome::kCancelled);
            CallMember(document, u"Close");
            return;
        }
        // Read afresh in each round and only after OK, since TypedPassword empties the store entry
        // as it reads it.
        const std::u16string typed = TypedPassword();
        if (accepts(typed)) {
            CallMember(document, u"xvlDocClose");
            SetTextValue(outcome, typed);
            return;
        }
        if (ShowErrorByCode(kMessageWrongPassword, 1) != kAnswerRetry) {
            outcome.SetLong(password_outcome::kWrongPassword);
            CallMember(document, u"Close");
            return;
        }
    }
}

bool IsVersion3Document(kelto::CDispatchPart& document) {
    CMacroValue object;
    // The value takes a reference of its own, so its release at the end of this function leaves
    // the caller's document alive.
    object.SetObject(&document, kelto::macro_ref::kAddRef);
    // With `exact` set, version 3 alone passes; a later native version gives false.
    return IsKeltoFile(object, 3, true, 3);
}

int32_t CheckPasswordQxw(const std::u16string& fullName, const std::u16string& password) {
    const DispatchPtr utility = GetDocumentUtility();
    CMacroValue path;
    SetTextValue(path, fullName);
    CMacroValue text;
    SetTextValue(text, password);
    CMacroValue checked;
    RequireMember(CallMethodByName(*utility, u"CheckPasswordQXW", &checked, CMacroArgSpec().SetValueRef(&path),
                                   CMacroArgSpec().SetValueRef(&text)));
    // The callers read 0 as "password fits" and a number above 0 as "password needed", while
    // `CheckPassword` signals acceptance with 1. The two results must not be swapped.
    return Dereferenced(checked).ToLong();
}

}  // namespace

void FilerManagePassword(const CMacroValue& documentValue, CMacroValue& outcome, int32_t companion) {
    outcome.Clear();
    DispatchPtr document = ObjectOf(documentValue);
    // Must be noted before `document` is filled below, because afterwards a passed object and the
    // shared one look alike. It decides whether the final `Close` is made here.
    const bool openedHere = !document;
    if (openedHere) {
        document = GetVldocumentObject();
        CMacroValue path;
        SetTextValue(path, TextOf(documentValue));
        CMacroValue opened;
        RequireMember(CallMethodByName(*document, u"Open", &opened, CMacroArgSpec().SetValueRef(&path)));
        if (Dereferenced(opened).ToLong() != 0) {
            // This return comes before the companion flag is stored, so there is no flag to reset.
            outcome.SetLong(password_outcome::kOpenFailed);
            return;
        }
    }
    CMacroValue nameValue;
    RequireMember(GetPropertyByName(*document, u"FullName", nameValue));
    const std::u16string fullName = TextOf(nameValue);
    // Without a full name there is no file to ask about, so the outcome is the empty text, the
    // same as for a document without a password.
    if (fullName.empty()) {
        SetTextValue(outcome, u"");
    } else {
        StoreCompanionFlag(companion != 0);
        CMacroValue hasPassword;
        RequireMember(GetPropertyByName(*document, u"HasPassword", hasPassword));
        // The document's own password comes first. Only when it has none is a version 3 file tried
        // with an empty password: a result of 0 means it opens without one and no question is
        // asked, while 1, for example, starts the question loop.
        if (Dereferenced(hasPassword).ToLong() != 0) {
            AskUntilAnswered(
                *document, fullName, true,
                [&](const std::u16string& typed) {
                    CMacroValue text;
                    SetTextValue(text, typed);
                    CMacroValue checked;
                    RequireMember(CallMethodByName(*document, u"CheckPassword", &checked,
                                                   CMacroArgSpec().SetValueRef(&text)));
                    return Dereferenced(checked).ToLong() == 1;
                },
                outcome);
        } else if (IsVersion3Document(*document) && CheckPasswordQxw(fullName, u"") > 0) {
            AskUntilAnswered(
                *document, fullName, false,
                [&](const std::u16string& typed) { return CheckPasswordQxw(fullName, typed) == 0; }, outcome);
        } else {
            SetTextValue(outcome, u"");
        }
    }
    // Cleared after the question so that a later dialog does not still see the companion setting
    // of this load.
    StoreCompanionFlag(false);
    if (openedHere) CallMember(*document, u"Close");
}

void FilerManagePasswordProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    FilerManagePassword(*args.GetItem(0), result, 0);
}

// Compares the texts exactly, letter case included. For the password "abc", typing "abd" shows the
// message; answer 2 opens the dialog again, any other answer returns 1, and typing "abc" returns
// 0.
int32_t ConfirmNewPassword(const std::u16string& password) {
    for (;;) {
        CMacroValue closed;
        CallProcedure(u"OpenDialog", &closed, CMacroArgSpec().SetWide(u"Pass確認"));
        if (Dereferenced(closed).ToLong() != 0) return 1;
        if (TypedPassword() == password) return 0;
        if (ShowErrorByCode(kMessageWrongPassword, 1) != kAnswerRetry) return 1;
    }
}

void FilerManageConfirmPasswordProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(ConfirmNewPassword(TextOf(*args.GetItem(0))));
}

}  // namespace klib
