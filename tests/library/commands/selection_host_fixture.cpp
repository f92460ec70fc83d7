/*
 * Answers the calls of the commands under test from plain fields and records calls as lines of
 * text, so that a test sets fields, runs a command and compares the log. Calls on the object go to
 * its own `log`, which also decides one answer, the cursor's column. The procedure fakes belong to
 * no object: they share ProcedureLog and a few switches that last as long as the process, so a
 * test has to clear or reset them for the next one. Both sides build their lines with LogLine and
 * ArgumentText, which keeps the formats alike.
 */
#include "tests/library/commands/selection_host_fixture.h"

#include "tests/library/commands/activation_procedures_fixture.h"
#include "tests/library/commands/status_slots_fixture.h"

#include <algorithm>
#include <string>

#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/key_table_forbid.h"

namespace klib::test {
namespace {

bool g_recording = false;
int32_t g_settingAnswer = 0;

// Empty values, texts and arrays are settled first, because ToLong takes whatever is left. The
// digits of a number are ASCII, so widening them one by one gives the right text.
std::u16string ArgumentText(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& resolved = kelto::Dereferenced(value);
    if (kelto::IsEmptyValue(resolved)) return u"-";
    if (IsTextValue(resolved)) return TextOf(resolved);
    if (resolved.GetType() == kelto::macro_type::kArray) return u"{array}";
    const std::string number = std::to_string(resolved.ToLong());
    return std::u16string(number.begin(), number.end());
}

std::u16string LogLine(const char* name, const kelto::CMacroArgs& args) {
    std::u16string line(name, name + std::char_traits<char>::length(name));
    for (uint32_t i = 0; i < args.GetCount(); ++i) line += u" " + ArgumentText(*args.GetItem(i));
    return line;
}

}  // namespace

void CSelectionHostFixture::Log(const char* name, const kelto::CMacroArgs& args) { log.push_back(LogLine(name, args)); }

void CSelectionHostFixture::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(count); }

// An omitted or empty argument adds a range if `addKeeps` is set, the number 11 adds one
// regardless of it, and any other number leaves `count` alone. The answer is this same object with
// a reference of its own, so calls on the returned range end up in the same log.
void CSelectionHostFixture::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Log("ADD", args);
    if (args.GetCount() == 0 || kelto::IsEmptyValue(kelto::Dereferenced(*args.GetItem(0)))) {
        if (addKeeps) ++count;
    } else if (kelto::Dereferenced(*args.GetItem(0)).ToLong() == 11) {
        ++count;
    }
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CSelectionHostFixture::Release(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Log("RELEASE", args);
    count = 0;
}

void CSelectionHostFixture::GetAsSelectRange(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(selection ? 1 : 0);
}
void CSelectionHostFixture::GetUnitRange(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(unitRange); }
void CSelectionHostFixture::PutUnitRange(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    unitRange = kelto::Dereferenced(*args.GetPutValue()).ToLong();
    Log("UNITRANGE", args);
}
void CSelectionHostFixture::GetRangeState(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(rangeState); }

// The failure comes first, before a line is logged or an answer used up. `duringWait` runs before
// the queues are looked at, so a value it puts can be the answer to this very read. With 5 put and
// `waitAnswers` holding 2, three reads give 5, 2 and 0.
void CSelectionHostFixture::GetRevolve(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (waitFails) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    if (duringWait) duringWait();
    int32_t answer = 0;
    if (!put_.empty()) {
        answer = put_.front();
        put_.pop_front();
    } else if (!waitAnswers.empty()) {
        answer = waitAnswers.front();
        waitAnswers.pop_front();
    }
    const std::string text = "wait " + std::to_string(answer);
    log.emplace_back(text.begin(), text.end());
    result.SetLong(answer);
}

// Values queue up instead of replacing each other, so two puts answer the next two reads in the
// order they were made.
void CSelectionHostFixture::PutRevolve(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    put_.push_back(kelto::Dereferenced(*args.GetPutValue()).ToLong());
    Log("REVOLVE", args);
}

void CSelectionHostFixture::GetZero(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
void CSelectionHostFixture::GetModal(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(modal ? -1 : 0); }
void CSelectionHostFixture::GetKeyMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(keyMode); }
void CSelectionHostFixture::GetFunctionMode(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(functionMode);
}
void CSelectionHostFixture::SlotText(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetTextValue(result, u"text of " + ArgumentText(*args.GetItem(0)));
}

void CSelectionHostFixture::GetClipKind(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(clipKind); }
void CSelectionHostFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CSelectionHostFixture::GetInsertMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(insertMode); }

void CSelectionHostFixture::GetControls(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Made at the first read and kept, so later reads give the same slots object. `slots_` is
    // declared after `log` and is therefore let go before the log it was given is destroyed.
    if (!slots_) slots_ = kelto::AdoptDispatch(new CStatusSlotsFixture(log));
    result.SetObject(slots_.Get(), kelto::macro_ref::kAddRef);
}

void CSelectionHostFixture::GetFound(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(found ? 1 : 0); }
// The column is worked out from the log, not stored: a test that clears `log` after a search moves
// the cursor back to column 1.
void CSelectionHostFixture::GetColumn(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const bool searched = std::any_of(log.begin(), log.end(), [](const std::u16string& line) { return line.starts_with(u"SEARCHSTRING"); });
    result.SetLong(searched ? 9 : 1);
}

void CSelectionHostFixture::GetExecutableError(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(executableError);
}
void CSelectionHostFixture::Cut(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Log("CUT", args);
    result.SetLong(transferError);
}
void CSelectionHostFixture::Copy(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Log("COPY", args);
    result.SetLong(transferError);
}
void CSelectionHostFixture::Clear(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Log("CLEAR", args);
    result.SetLong(clearError);
}
void CSelectionHostFixture::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, documentName); }
void CSelectionHostFixture::CreateManager(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    Log("MANAGER", args);
    // Without `makesManager` the result is left as the caller passed it in; the call is logged
    // either way.
    if (makesManager) GetSelf(args, result);
}
// Copies the whole value instead of setting a long, so a test can also answer with an empty value
// or a text.
void CSelectionHostFixture::GetRelWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Copy(relWidth); }
void CSelectionHostFixture::GetAbsWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.Copy(absWidth); }
void CSelectionHostFixture::GetCursorType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(cursorType); }

// One log for the process, made at the first call. Lines from an earlier test stay in it until it
// is cleared.
std::vector<std::u16string>& ProcedureLog() {
    static std::vector<std::u16string> log;
    return log;
}

void LogProcedureCall(const char* name, const kelto::CMacroArgs& args) { ProcedureLog().push_back(LogLine(name, args)); }
// Hands out the variable itself, so a test sets the answer by assigning to the call; the value
// stays until it is assigned again.
bool& FigureStartAnswer() {
    static bool answer = false;
    return answer;
}

void SetRecording(bool on) { g_recording = on; }
void SetSettingAnswer(int32_t answer) { g_settingAnswer = answer; }

void EditionFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(1); }
void SettingFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(g_settingAnswer); }
void IsRecordingFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(g_recording ? 1 : 0); }
void NoMacroRunningFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
void SetGrayoutFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ProcedureLog().push_back(u"grayout +" + ArgumentText(*args.GetItem(0)));
}
// Packs red into the lowest byte, then green, then blue: 255, 255, 204 gives 13434879. The mask
// keeps a part from spilling into its neighbour, so 256 counts as 0.
void RgbFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto part = [&args](uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)).ToLong() & 0xFF; };
    result.SetLong(part(0) | (part(1) << 8) | (part(2) << 16));
}
void ResetGrayoutFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ProcedureLog().push_back(u"grayout -" + ArgumentText(*args.GetItem(0)));
}
void LoggedProcedureFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ProcedureLog().push_back(LogLine("procedure", args));
}

// Runs the library's own procedure with a one-argument list, as a macro call would, so what is
// switched is the library's state. A test that forbids the load has to allow it again.
void ForbidKeyTableLoad(bool forbid) {
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->SetBool(forbid ? -1 : 0);
    kelto::CMacroValue result;
    ForbidKeyTableFileLoadProcedure(args, result);
}

}  // namespace klib::test
