/*
 * Answers the status-bar procedures with plain functions: three return the number that currently
 * sits in one shared switches object, one leaves its result untouched, and the rest append a line
 * to ProcedureLog(). A test sets the switches before the call and reads the log after it. The
 * switches live as long as the process, so a changed value stays until something sets it back.
 */
#include "tests/library/commands/status_procedures_fixture.h"

#include <string>

#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

void LogCall(const char* name, const kelto::CMacroArgs& args) {
    std::u16string line(name, name + std::char_traits<char>::length(name));
    for (uint32_t i = 0; i < args.GetCount(); ++i) {
        const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(i));
        if (IsTextValue(value)) {
            line += u" " + TextOf(value);
        } else if (value.GetType() == kelto::macro_type::kArray) {
            // Arrays are caught before the numeric fallback, so a call with 3 and an array logs
            // "RECORDMACRO 3 {array}".
            line += u" {array}";
        } else {
            const std::string number = std::to_string(value.ToLong());
            line += u" " + std::u16string(number.begin(), number.end());
        }
    }
    ProcedureLog().push_back(std::move(line));
}

}  // namespace

StatusProcedureSwitches& StatusProcedures() {
    static StatusProcedureSwitches switches;
    return switches;
}

void MacroRunningFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(StatusProcedures().macroRunning); }
void StatusEditionFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(StatusProcedures().edition); }
void KeyAssignmentFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(StatusProcedures().keyAssignment);
}
void NoResultFake(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void KeyAssignmentRunFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const auto key = ObjectOf(*args.GetItem(0));
    kelto::CMacroValue script;
    // Without a key object the script keeps its initial value, and the line is logged all the
    // same.
    if (key) static_cast<void>(GetPropertyByName(*key, u"Script", script));
    ProcedureLog().push_back(u"KEYASSINGCOMMANDEXECUTE " + TextOf(kelto::Dereferenced(script)));
}

// #Name turns the macro argument into the logged name. The header repeats this list for the
// declarations, so a new name goes into both.
#define KLIB_TEST_NAMED_FAKE(Name) \
    void Fake##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogCall(#Name, args); }
KLIB_TEST_NAMED_FAKE(EVENT_RANGEUNITCHANGED)
KLIB_TEST_NAMED_FAKE(NOTICERANGESTATUSCHANGED)
KLIB_TEST_NAMED_FAKE(RECORDMACRO)
KLIB_TEST_NAMED_FAKE(DEBUGMSGBOX)
KLIB_TEST_NAMED_FAKE(COMMANDSETRUN)
KLIB_TEST_NAMED_FAKE(FUNCSWDRAWDEL)
#undef KLIB_TEST_NAMED_FAKE

}  // namespace klib::test
