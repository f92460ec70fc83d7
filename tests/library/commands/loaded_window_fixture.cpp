/*
 * Answers the calls a window set-up makes by name, from plain fields and switches that a test sets
 * beforehand. Calls that change something or ask a question of interest go through
 * LogProcedureCall first and then give their answer, so the log keeps the order in which they
 * came. Settings are answered from fixed lists by one helper, either one value or the whole array.
 * The postcard and macro application answers come from two shared objects that live as long as the
 * process, so a test that changes them has to put them back.
 */
#include "tests/library/commands/loaded_window_fixture.h"

#include <initializer_list>
#include <utility>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

using Setting = std::pair<const char16_t*, int32_t>;

// The whole key as an array, or the one value the first argument names.
void AnswerSetting(kelto::CMacroArgs& args, kelto::CMacroValue& result, std::initializer_list<Setting> values) {
    // Null when the call has no arguments. A first argument that is not text is treated the same
    // way further down and also gets the whole array.
    const kelto::CMacroValue* name = args.GetCount() > 0 ? &kelto::Dereferenced(*args.GetItem(0)) : nullptr;
    if (name && IsTextValue(*name)) {
        const std::u16string wanted = TextOf(*name);
        for (const auto& [key, value] : values) {
            // A name that is not in the list leaves result as the caller passed it; no error is
            // raised.
            if (wanted == key) result.SetLong(value);
        }
        return;
    }
    result.MakeArray();
    for (const auto& [key, value] : values) {
        // Entries are keyed by the setting's name, not by position, so the undo key gives an array
        // with 50 under Count.
        result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(key)}).SetLong(value);
    }
}

}  // namespace

void CLoadedWindowFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CLoadedWindowFixture::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, name); }

void CLoadedWindowFixture::GetRunEmbedded(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(runEmbedded ? 1 : 0);
}

void CLoadedWindowFixture::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, caption); }

void CLoadedWindowFixture::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogProcedureCall("CAPTION", args);
    // Kept after logging, so a later GetCaption returns the text that was put.
    caption = TextOf(kelto::Dereferenced(*args.GetPutValue()));
}

void CLoadedWindowFixture::GetInterface(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(7); }

void CLoadedWindowFixture::EstablishSession(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Logged before the failure switch is looked at, so a session that fails still shows in the
    // log.
    LogProcedureCall("ESTABLISHSESSION", args);
    if (sessionFails) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetLong(1);
}

void CLoadedWindowFixture::GetSgmlMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(sgmlMode); }

void CLoadedWindowFixture::GetStatus(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(status);
}

void CLoadedWindowFixture::GetOne(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(1); }

void EditSetupFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    AnswerSetting(args, result, {{u"ReplaceSelected", 1}, {u"InputReference", 2}});
}

void GeneralOperationFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Asked for StopLineEdge this gives 4; asked without a name it gives an array of all four
    // entries.
    AnswerSetting(args, result,
                  {{u"KeyAssignment", 3}, {u"DisplayCharInformation", 1}, {u"FreeCursor", 1}, {u"StopLineEdge", 4}});
}

void UndoFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) { AnswerSetting(args, result, {{u"Count", 50}}); }

PostcardComponent& ThePostcardComponent() {
    // Created on the first call and shared from then on by the tests and the fakes, which is how a
    // switch set in a test reaches the procedures below.
    static PostcardComponent component;
    return component;
}

void PostcardInstalledFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(ThePostcardComponent().installed ? 1 : 0);
}

void PostcardProjectFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (!ThePostcardComponent().projectOpens) {
        // The answer is still an object value, but one that holds nothing, so the caller has to
        // test the object and not just the type.
        result.SetObject(nullptr, 0);
        return;
    }
    // Each call makes a new window object with default fields, not the one the test holds. The
    // reference added for result keeps it alive after this local pointer is gone.
    const plat::ComPtr<kelto::CDispatchPart> project = kelto::AdoptDispatch(new CLoadedWindowFixture);
    result.SetObject(project.Get(), kelto::macro_ref::kAddRef);
}

void PostcardToolBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogProcedureCall("PC_DisplayToolBox", args); }

void CLoadedWindowFixture::GetGrayoutStatus(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(grayoutAnswer);
}

MacroApplications& TheMacroApplications() {
    static MacroApplications applications;
    return applications;
}

// This and the count answer without logging; the close, save, end-of-session and query result
// fakes below each write a line.
void MacroApplicationsInitedFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(TheMacroApplications().inited ? 1 : 0);
}

void MacroApplicationsCountFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(TheMacroApplications().count);
}

void MacroApplicationsCloseFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogProcedureCall("ME_QueryCloseSysMacApps", args);
    result.SetBool(TheMacroApplications().closeAnswer ? 1 : 0);
}

void MacroApplicationsSaveFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogProcedureCall("ME_SaveMacApps", args); }

void MacroApplicationsEndSessionFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogProcedureCall("ME_QueryEndSessionMacApps", args);
    result.SetLong(TheMacroApplications().endSessionAnswer);
}

void QueryResultFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogProcedureCall("SETXVLQFUNCRESULT", args); }

}  // namespace klib::test
