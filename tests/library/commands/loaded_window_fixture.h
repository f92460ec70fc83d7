#pragma once
// One object that stands in for a loaded document window and everything ONLOADDOC reaches by
// name: the window ("Window"), its document ("Document") and the document's edit setup,
// summarizer and automatic layout areas, the
// status object ("KeltoStatus"), the cursor ("Cursor") and the application ("APPLICATION");
// with the procedures of other parts that the set-up calls by name. Calls and puts are written
// to ProcedureLog() ("NAME ARG ..."), in the order received.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/commands/document_window_setup.h"
#include "library/startup/app_properties.h"
#include "tests/library/commands/activation_procedures_fixture.h"
#include "tests/library/commands/selection_host_fixture.h"

namespace klib::test {

class CLoadedWindowFixture : public kelto::CAutomationObject<CLoadedWindowFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

#define KLIB_TEST_LOGGED_MEMBER(Name) \
    void Log##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogProcedureCall(#Name, args); }
    KLIB_TEST_LOGGED_MEMBER(SETHOSTNAMES)
    KLIB_TEST_LOGGED_MEMBER(WINDOWSTATE)
    KLIB_TEST_LOGGED_MEMBER(REPLACESELECTED)
    KLIB_TEST_LOGGED_MEMBER(INPUTREFERENCE)
    KLIB_TEST_LOGGED_MEMBER(KEYASSIGN)
    KLIB_TEST_LOGGED_MEMBER(MAXUNDOCOUNT)
    KLIB_TEST_LOGGED_MEMBER(STOPLINEEDGE)
    KLIB_TEST_LOGGED_MEMBER(FREEMODE)
    KLIB_TEST_LOGGED_MEMBER(DISPLAYFULLSCREEN)
    KLIB_TEST_LOGGED_MEMBER(AUTOREDRAW)
    KLIB_TEST_LOGGED_MEMBER(CANAUTOMACRO)
    KLIB_TEST_LOGGED_MEMBER(DISPAUTOLOADMSG)
    KLIB_TEST_LOGGED_MEMBER(STATUSENABLE)
    KLIB_TEST_LOGGED_MEMBER(CANUNLOAD)
    KLIB_TEST_LOGGED_MEMBER(ACTIVE)
#undef KLIB_TEST_LOGGED_MEMBER
    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRunEmbedded(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInterface(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Logs and, while `sessionFails`, raises the runtime's invalid-call error.
    void EstablishSession(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSgmlMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOne(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetGrayoutStatus(command, kind): `grayoutAnswer`.
    void GetGrayoutStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::u16string name = u"報告";
    std::u16string caption;
    bool runEmbedded = false;
    bool sessionFails = false;
    int32_t sgmlMode = 0;
    // The `Status` of the summarizer and of the automatic layout areas (the same object here).
    int32_t status = 0;
    int32_t grayoutAnswer = 1;
};

// The settings, display and toolbox procedures the set-up calls by name.
class CLoadedWindowProceduresFixture : public kelto::CAutomationObject<CLoadedWindowProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};
#define KLIB_TEST_SETUP_FAKE(Name) \
    inline void Setup##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogProcedureCall(#Name, args); }
KLIB_TEST_SETUP_FAKE(EVENT_WAITGUIDANCE)
KLIB_TEST_SETUP_FAKE(RESETGRAYOUTMODE)
KLIB_TEST_SETUP_FAKE(DISPLAYMODE_INPUTMODE)
KLIB_TEST_SETUP_FAKE(ADDTBXINITTIMER)
KLIB_TEST_SETUP_FAKE(SETDISPLAYCHARINFORMATION)
#undef KLIB_TEST_SETUP_FAKE
// The settings keys: "\Document\EditSetup" {ReplaceSelected 1, InputReference 2}, the general
// operation {KeyAssignment 3, DisplayCharInformation 1, FreeCursor 1, StopLineEdge 4} and the
// undo {Count 50}; one value for a value name, the whole array without one.
void EditSetupFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GeneralOperationFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void UndoFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The postcard component: installed (GetPcardInstallerInfo) and its project opened
// (OpenPCProjFile gives an object) as the switches say; PC_DisplayToolBox logs.
struct PostcardComponent {
    bool installed = true;
    bool projectOpens = true;
};
PostcardComponent& ThePostcardComponent();
void PostcardInstalledFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PostcardProjectFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PostcardToolBoxFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// The macro applications of the macro engine: running or not, how many, and their answers to
// the quit and the end of the session; each question and SETXVLQFUNCRESULT logs.
struct MacroApplications {
    bool inited = false;
    int32_t count = 0;
    bool closeAnswer = true;
    int32_t endSessionAnswer = 0;
};
MacroApplications& TheMacroApplications();
void MacroApplicationsInitedFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void MacroApplicationsCountFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void MacroApplicationsCloseFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void MacroApplicationsSaveFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void MacroApplicationsEndSessionFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void QueryResultFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib::test
