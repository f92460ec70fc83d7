#pragma once
// One object that stands in for every host and control object the selection commands reach by
// name ("Document", "Ranges", "Cursor", "Window", "WorkPlace", "StatusBar", "KeltoStatus",
// "Keys", "Edit"), writing each call to a log ("NAME" or "NAME ARG ..." with longs and texts, "-" for an
// omitted argument), and the procedures they call by name: the library's own range procedures
// and fakes of the edition (1), the settings (SetSettingAnswer, else 0), the recorder (SetRecording), the macro test
// (none running), the colours (RGB) and the grayout queues (logged as "grayout +ID" and
// "grayout -ID"). The status bar's slots log what shows and hides (status_slots_fixture.h).
// WorkPlace.Revolve answers what was put into it, else the next of `waitAnswers`, else 0; each
// read is logged as "wait N". Ranges.Add without an argument adds a range when `addKeeps`.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CSelectionHostFixture : public kelto::CAutomationObject<CSelectionHostFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Members that only log their arguments, under their own names.
#define KLIB_TEST_LOGGED_MEMBER(Name) \
    void Log##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(#Name, args); }
    KLIB_TEST_LOGGED_MEMBER(RESTORESELECTRANGE)
    KLIB_TEST_LOGGED_MEMBER(DISABLESTAGE)
    KLIB_TEST_LOGGED_MEMBER(ENABLEUNITRANGE)
    KLIB_TEST_LOGGED_MEMBER(RANGEMODE)
    KLIB_TEST_LOGGED_MEMBER(GROUPUNDOSTORAGE)
    KLIB_TEST_LOGGED_MEMBER(STARTRANGE)
    KLIB_TEST_LOGGED_MEMBER(BACKRANGE)
    KLIB_TEST_LOGGED_MEMBER(MODAL)
    KLIB_TEST_LOGGED_MEMBER(QUERYSELECT)
    KLIB_TEST_LOGGED_MEMBER(SHOWSLOT)
    KLIB_TEST_LOGGED_MEMBER(HIDESLOT)
    KLIB_TEST_LOGGED_MEMBER(MODE)
    KLIB_TEST_LOGGED_MEMBER(PASTE)
    KLIB_TEST_LOGGED_MEMBER(XVLREPLACEPASTE)
    KLIB_TEST_LOGGED_MEMBER(TIMES)
    KLIB_TEST_LOGGED_MEMBER(SAVEJUMPBACK)
    KLIB_TEST_LOGGED_MEMBER(SEARCHSTRING)
    KLIB_TEST_LOGGED_MEMBER(JUMP)
    KLIB_TEST_LOGGED_MEMBER(JUMPSTART)
    KLIB_TEST_LOGGED_MEMBER(TYPE)
    KLIB_TEST_LOGGED_MEMBER(POINTMODE)
    KLIB_TEST_LOGGED_MEMBER(CANCELMODE)
    KLIB_TEST_LOGGED_MEMBER(INFORMACTIVATE)
    KLIB_TEST_LOGGED_MEMBER(XVLV6MODE)
    KLIB_TEST_LOGGED_MEMBER(LUMP)
    KLIB_TEST_LOGGED_MEMBER(AUTOREDRAW)
    KLIB_TEST_LOGGED_MEMBER(NEUTRALMODE)
    KLIB_TEST_LOGGED_MEMBER(VISIBLE)
    KLIB_TEST_LOGGED_MEMBER(XVLUNDOINTERNAL)
    KLIB_TEST_LOGGED_MEMBER(DISPEL)
    KLIB_TEST_LOGGED_MEMBER(REFLECT)
    KLIB_TEST_LOGGED_MEMBER(DELETE)
    KLIB_TEST_LOGGED_MEMBER(FRAMESELECTMODE)
#undef KLIB_TEST_LOGGED_MEMBER
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Release(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAsSelectRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUnitRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutUnitRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRangeState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRevolve(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRevolve(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetZero(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFunctionMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SlotText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetClipKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFound(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The cursor's column: 1 at first, 9 once a search ran (it moved).
    void GetColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetExecutableError(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCursorType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInsertMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetModal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKeyMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Ranges.Cut and Ranges.Copy (logged, answering `transferError`), Range.Clear(kind) (logged,
    // answering `clearError`), the document's Name, the Edit's width managers (logged; this
    // object, or Empty without `makesManager`) and a manager's RelWidth and AbsWidth.
    void Cut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Copy(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Clear(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CreateManager(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The status bar's slots (status_slots_fixture.h), logging to `log`.
    void GetControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The ruled-line objects of Edit and Window (this object): whether each is held, and the
    // Operation and ExecMode they read; the cursor's xvlV6Mode as read.
    void GetKeisenMake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(keisenMake ? 1 : 0); }
    void GetKeisenModify(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(keisenModify ? 1 : 0); }
    void GetOperation(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(operation); }
    void GetExecMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(execMode); }
    void GetV6Mode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(v6Mode); }

    void Log(const char* name, const kelto::CMacroArgs& args);

    int32_t count = 0;
    bool selection = false;
    bool addKeeps = true;
    int32_t unitRange = 1;
    int32_t rangeState = 0;
    int32_t functionMode = 1;
    int32_t clipKind = 0;
    bool found = true;
    // What IsExecutable answers (0: executable) and the cursor's type.
    int32_t executableError = 0;
    int32_t cursorType = 1;
    // The document's EditSetup.InsertMode.
    int32_t insertMode = 1;
    // Window.Modal, and Keys.Mode as read (a put is only logged).
    bool modal = false;
    int32_t keyMode = 0;
    int32_t transferError = 0;
    int32_t clearError = 0;
    std::u16string documentName = u"doc1";
    bool makesManager = true;
    bool keisenMake = false;
    bool keisenModify = false;
    int32_t operation = 0;
    int32_t execMode = 0;
    int32_t v6Mode = 0;
    kelto::CMacroValue relWidth;
    kelto::CMacroValue absWidth;
    // A wait that fails (the runtime's not-implemented error) instead of answering.
    bool waitFails = false;
    std::deque<int32_t> waitAnswers;
    // Run at each read of WorkPlace.Revolve before it answers (what the user does meanwhile).
    std::function<void()> duringWait;
    std::vector<std::u16string> log;

private:
    std::deque<int32_t> put_;
    plat::ComPtr<kelto::CDispatchPart> slots_;
};

// The procedure fakes' log and switches.
std::vector<std::u16string>& ProcedureLog();
void SetRecording(bool on);
void SetSettingAnswer(int32_t answer);

class CRangeProceduresFixture : public kelto::CAutomationObject<CRangeProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};
void EditionFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SettingFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsRecordingFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void NoMacroRunningFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetGrayoutFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RgbFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ResetGrayoutFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LoggedProcedureFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Forbids the key-table load that a key-mode switch makes first (these hosts have no settings to
// name the table), or allows it again.
void ForbidKeyTableLoad(bool forbid);

}  // namespace klib::test
