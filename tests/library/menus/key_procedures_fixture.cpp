/*
 * Stands in for the key, menu and recording procedures with fakes that do no real work. A fake
 * that acts appends a line to one shared log, and a fake that is asked something answers from one
 * shared state, so a test sets the state, runs the code and compares the log. Both are static and
 * outlive a test, and nothing here empties them, so a test that needs a fresh start must reset
 * them itself.
 */
#include "tests/library/menus/key_procedures_fixture.h"

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

void AddKeyLog(std::u16string line) { KeyProcedureLog().push_back(std::move(line)); }

// Widens the decimal text char by char, which is enough because it holds only digits and perhaps a
// minus sign.
std::u16string Number(int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

KeyProcedureAnswers& KeyProcedureState() {
    static KeyProcedureAnswers answers;
    return answers;
}

std::vector<std::u16string>& KeyProcedureLog() {
    static std::vector<std::u16string> log;
    return log;
}

void CFakeHostPart::DisposeKeyEvent(kelto::CMacroArgs&, kelto::CMacroValue&) { AddKeyLog(u"disposed"); }

void CFakeHostPart::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    AddKeyLog(u"cursor " + Number(args.GetPutValue()->ToLong()));
}

// The kept repeat command: {1: 7}.
void GetRepeatCommandFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.MakeArray();
    result.GetArray()->Slot(kelto::MacroArray::Key{1}).SetLong(7);
}

void SetRepeatCommandFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The argument may be a reference to the caller's variable, so it is followed before its type
    // is looked at.
    const kelto::CMacroValue& kept = kelto::Dereferenced(*args.GetItem(0));
    // Find() leaves a missing element missing. A value that is no array, or an array without
    // element 1, is logged as "repeat stored -"; {1: 7} gives "repeat stored 7".
    const kelto::CMacroValue* first =
        kept.GetType() == kelto::macro_type::kArray ? kept.GetArray()->Find(kelto::MacroArray::Key{1}) : nullptr;
    AddKeyLog(u"repeat stored " + (first ? Number(first->ToLong()) : std::u16string(u"-")));
}

void IsMacroExecuteFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(KeyProcedureState().macrosRunning);
}

void GeneralOperationFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A negative setting leaves the result untouched, which is how an absent setting looks to the
    // caller.
    if (KeyProcedureState().escMenuSetting >= 0) result.SetLong(KeyProcedureState().escMenuSetting);
}

void BeginOperationFake(kelto::CMacroArgs&, kelto::CMacroValue&) { AddKeyLog(u"begin"); }
void EndOperationFake(kelto::CMacroArgs&, kelto::CMacroValue&) { AddKeyLog(u"end"); }
void HideInformationFake(kelto::CMacroArgs&, kelto::CMacroValue&) { AddKeyLog(u"hide info"); }
void DisplayInformationFake(kelto::CMacroArgs&, kelto::CMacroValue&) { AddKeyLog(u"show info"); }
void CFakeHostPart::GetFunctionMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(KeyProcedureState().functionMode);
}
void LoadKeyTableFake(kelto::CMacroArgs&, kelto::CMacroValue&) { AddKeyLog(u"load keys"); }
void RecordCidQuestionFake(kelto::CMacroArgs&, kelto::CMacroValue&) { AddKeyLog(u"cid question"); }
void StartRecordingFake(kelto::CMacroArgs&, kelto::CMacroValue&) { AddKeyLog(u"start recording"); }
void IsRecordingKeyFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(KeyProcedureState().recording ? 1 : 0); }
void RunMacroScriptFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { AddKeyLog(u"macro " + TextOf(*args.GetItem(0))); }

void KeyProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    kelto::CMacroValue mode;
    const auto workPlace = kelto::LookupGlobalObject(u"WorkPlace");
    // A missing work place or a failed read is let pass: `mode` then goes into the log as it
    // stands, so the line is written in either case.
    static_cast<void>(workPlace && GetPropertyByName(*workPlace, u"QueueMode", mode));
    AddKeyLog(u"procedure queue " + Number(mode.ToLong()));
}

// Logs nothing and ends in a macro error, for callers that must cope with a procedure that fails.
void FailingKeyProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall); }

}  // namespace klib::test
