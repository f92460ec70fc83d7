#pragma once
// The procedures the status-bar display calls by name, over the host's own status bar and wait
// cursors: the macro test (StatusProcedures().macroRunning), the edition, the key assignment
// (StatusProcedures().keyAssignment), the recorder (SetRecording), the colours, the cursors and
// the character-information hide; the others log "NAME ARG ..." to ProcedureLog().

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/wait_cursor_object.h"
#include "library/commands/status_guidance.h"
#include "tests/library/commands/selection_host_fixture.h"

namespace klib::test {

struct StatusProcedureSwitches {
    int32_t macroRunning = 0;
    int32_t edition = 1;
    int32_t keyAssignment = 1;
};
StatusProcedureSwitches& StatusProcedures();

class CStatusProceduresFixture : public kelto::CAutomationObject<CStatusProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};

void MacroRunningFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void StatusEditionFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void KeyAssignmentFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void NoResultFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// Logs "KEYASSINGCOMMANDEXECUTE SCRIPT" with the script of the key object it is given.
void KeyAssignmentRunFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
#define KLIB_TEST_NAMED_FAKE(Name) void Fake##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
KLIB_TEST_NAMED_FAKE(EVENT_RANGEUNITCHANGED)
KLIB_TEST_NAMED_FAKE(NOTICERANGESTATUSCHANGED)
KLIB_TEST_NAMED_FAKE(RECORDMACRO)
KLIB_TEST_NAMED_FAKE(DEBUGMSGBOX)
KLIB_TEST_NAMED_FAKE(COMMANDSETRUN)
KLIB_TEST_NAMED_FAKE(FUNCSWDRAWDEL)
#undef KLIB_TEST_NAMED_FAKE

}  // namespace klib::test
