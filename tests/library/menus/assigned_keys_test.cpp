// Keys assigned to commands, macros and procedures, the ESC menu and the menu loop's bracket,
// against the host's command-status object, application, key table and status bar: what each
// kind of assignment runs, the repeat command stored again after it, the macro recording key,
// and what the ESC menu and the menu loop hide and show again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "host/objects/application_object.h"
#include "host/objects/keys_object.h"
#include "host/objects/status_bar_object.h"
#include "host/objects/status_object.h"
#include "host/objects/windows_collection.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/command_by_name.h"
#include "library/menus/menu_loop_events.h"
#include "library/startup/key_table_forbid.h"
#include "library/startup/required_calls.h"
#include "tests/library/menus/key_procedures_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Log = std::vector<std::u16string>;
using PartPtr = plat::ComPtr<kelto::CDispatchPart>;

// Calls a procedure through the macro runtime's signature with an empty argument list. The result
// is dropped, and an exception passes straight through, which the EXPECT_THROW checks on
// OpenEscMenu rely on.
void CallNoArguments(void (*procedure)(kelto::CMacroArgs&, CMacroValue&)) {
    kelto::CMacroArgs args(0);
    CMacroValue result;
    procedure(args, result);
}

// Sets the forbid flag through its macro procedure, with the bool packed as the single argument.
// The flag belongs to the library and not to the host objects built in SetUp, so new objects don't
// clear it.
void Forbid(bool forbid) {
    const CMacroArgSpec spec = CMacroArgSpec().SetBool(forbid ? 1 : 0);
    const CMacroArgSpec* list[] = {&spec};
    kelto::CMacroArgs args(1);
    args.SetFromSpecs(list);
    CMacroValue result;
    ForbidKeyTableFileLoadProcedure(args, result);
}

// Builds a host for each test and registers its parts under the global names the library looks up,
// such as Keys and StatusBar. What the library calls outside these objects is answered by the
// procedure library fixture and noted in KeyProcedureLog, so tests check both the host's state and
// the order of the log.
class AssignedKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        status_ = kelto::AdoptDispatch(new khost::CStatusObject);
        kelto::RegisterGlobalObject(u"KeltoStatus", status_);
        keys_ = kelto::AdoptDispatch(new khost::CKeysObject);
        kelto::RegisterGlobalObject(u"Keys", keys_);
        statusBar_ = kelto::AdoptDispatch(new khost::CStatusBarObject);
        kelto::RegisterGlobalObject(u"StatusBar", statusBar_);
        windows_ = kelto::AdoptDispatch(new khost::CWindowsCollection);
        kelto::RegisterGlobalObject(u"Windows", windows_);
        // The raw pointer is kept for the helpers only. The reference made by new is handed over
        // on the next line, so the pointer must not be used once TearDown has cleared the
        // application object.
        application_ = new khost::CApplicationObject(statusBar_, windows_);
        kelto::SetApplicationObject(kelto::AdoptDispatch(application_));
        kelto::RegisterGlobalObject(u"WorkPlace", application_->WorkPlace());
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CKeyProceduresFixture));
        // The answers and the log are reached through free functions and outlive the fixture
        // object, so without this reset a test would start with what the previous one left.
        KeyProcedureState() = KeyProcedureAnswers();
        KeyProcedureLog().clear();
    }
    void TearDown() override {
        // Lifts the flag even when a test stopped early while it was set; otherwise the next
        // test's keys would run nothing.
        Forbid(false);
        kelto::SetApplicationObject(nullptr);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
    }

    // The ASSERT leaves only this helper, not the calling test: after a failed assignment the test
    // goes on and may report follow-up failures.
    void Assign(int32_t key, int32_t shift, int32_t kind, const char16_t* script) {
        ASSERT_TRUE(CallMethodByName(*keys_, u"AssignKey", nullptr, CMacroArgSpec().SetLong(key),
                                     CMacroArgSpec().SetLong(shift), CMacroArgSpec().SetLong(kind),
                                     CMacroArgSpec().SetWide(script)));
    }
    // An answer from GetKey that is not an object becomes a null pointer, which
    // KeyAssingCommandExecute accepts and answers with 0.
    PartPtr Assignment(int32_t key, int32_t shift) {
        CMacroValue found;
        EXPECT_TRUE(CallMethodByName(*keys_, u"GetKey", &found, CMacroArgSpec().SetLong(key), CMacroArgSpec().SetLong(shift)));
        return found.GetType() == kelto::macro_type::kObject ? RequireObject(found) : PartPtr();
    }
    // Overwrites the assignment of key 1 without shift on each call, so calls in one test don't
    // add up. The temporary pointer lives until the end of the full expression and keeps the
    // assignment alive while it runs.
    int32_t Execute(int32_t kind, const char16_t* script) {
        Assign(1, 0, kind, script);
        return KeyAssingCommandExecute(Assignment(1, 0).Get());
    }
    PartPtr Member(const char16_t* name) {
        CMacroValue value;
        EXPECT_TRUE(GetPropertyByName(application_->DispatchPart(), name, value));
        return RequireObject(value);
    }
    // Gives the short name of the last command the host ran, such as CBD, or empty text when none
    // has run since SetUp.
    std::u16string LastCommandRun() {
        CMacroValue last;
        EXPECT_TRUE(GetPropertyByName(*Member(u"CommandSet"), u"LastRun", last));
        return TextOf(last);
    }
    int32_t QueueMode() {
        CMacroValue mode;
        EXPECT_TRUE(GetPropertyByName(*application_->WorkPlace(), u"QueueMode", mode));
        return mode.ToLong();
    }
    // Makes a window exist in both ways: as an entry in the Windows collection and as the global
    // Window object. Tests for the state without a window do neither.
    void OpenWindow() {
        ASSERT_TRUE(CallMethodByName(*windows_, u"Add", nullptr, CMacroArgSpec().SetWide(u"doc")));
        kelto::RegisterGlobalObject(u"Window", kelto::AdoptDispatch(new CFakeHostPart));
    }
    std::u16string SlotText(const char16_t* slot) {
        CMacroValue text;
        EXPECT_TRUE(CallMethodByName(*statusBar_, u"SlotText", &text, CMacroArgSpec().SetWide(slot)));
        return TextOf(text);
    }
    bool GrayoutCacheMode() {
        CMacroValue mode;
        EXPECT_TRUE(GetPropertyByName(*status_, u"GrayoutCacheMode", mode));
        return mode.ToBool();
    }

    PartPtr status_, keys_, statusBar_, windows_;
    khost::CApplicationObject* application_ = nullptr;
};

TEST_F(AssignedKeysTest, EachKindRunsItsScriptAndTheRepeatCommandIsStoredAgain) {
    struct Case {
        int32_t kind;
        const char16_t* script;
        int32_t grayoutMode;  // queued before the key, 0 for none
        int32_t answer;
        Log log;
        std::u16string commandRun;
    };
    // The answer and the log are independent. Kind 5 answers 0 and runs no command, yet the repeat
    // command is stored again; the macro under mode 209 also runs nothing but answers 1.
    const Case cases[] = {
        {10, u"太字", 0, 1, {u"repeat stored 7"}, u"CBD"},
        {20, u"KeyProcedure", 0, 1, {u"procedure queue 1", u"repeat stored 7"}, u""},
        {1, u"MsgBox 1", 0, 1, {u"macro MsgBox 1", u"repeat stored 7"}, u""},
        // Macros may not run: the key still counts as handled.
        {1, u"MsgBox 1", 209, 1, {u"repeat stored 7"}, u""},
        // The repeat command and the ESC menu leave the kept repeat command alone.
        {10, u"繰り返し", 0, 1, {}, u"BRP"},
        {10, u"ESCﾒﾆｭｰ", 0, 1, {}, u"AES"},
        {5, u"太字", 0, 0, {u"repeat stored 7"}, u""},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp and calls TearDown once more after the body, so
        // this order keeps the pairs balanced while each case gets a fresh host, an empty log and
        // no last command.
        TearDown();
        SetUp();
        if (c.grayoutMode != 0) {
            // Has to follow SetUp, which replaces the status object and would lose a mode queued
            // earlier.
            ASSERT_TRUE(CallMethodByName(*status_, u"SetGrayoutQueue", nullptr, CMacroArgSpec().SetLong(c.grayoutMode)));
        }
        EXPECT_EQ(Execute(c.kind, c.script), c.answer) << c.kind;
        EXPECT_EQ(KeyProcedureLog(), c.log) << c.kind;
        EXPECT_EQ(LastCommandRun(), c.commandRun) << c.kind;
        EXPECT_EQ(QueueMode(), 0) << c.kind;
    }
}

// While the key table is forbidden the assignment itself still succeeds, but running it gives 0
// and leaves the log empty: not even the repeat command is stored, unlike kind 5. Running the same
// key again after the flag is lifted shows that the flag alone held it back.
TEST_F(AssignedKeysTest, NoAssignmentOrAForbiddenKeyTableRunsNothing) {
    EXPECT_EQ(KeyAssingCommandExecute(nullptr), 0);
    Forbid(true);
    EXPECT_EQ(Execute(10, u"太字"), 0);
    Forbid(false);
    EXPECT_TRUE(KeyProcedureLog().empty());
    EXPECT_EQ(LastCommandRun(), u"");
    EXPECT_EQ(Execute(10, u"太字"), 1);
    EXPECT_EQ(LastCommandRun(), u"CBD");
}

// The exception must reach the caller, and the queue mode must read 0 afterwards, so resetting it
// only after a normal return would not be enough.
TEST_F(AssignedKeysTest, AFailingProcedureLeavesTheQueueModeAtZero) {
    EXPECT_THROW(Execute(20, u"FailingKeyProcedure"), kelto::CMacroException);
    EXPECT_EQ(QueueMode(), 0);
}

TEST_F(AssignedKeysTest, AHandledKeyIsDisposedOfAndTheRecordingKeyAsksOrStarts) {
    const auto event = kelto::AdoptDispatch(new CFakeHostPart);
    Assign(65, 2, 10, u"斜体");
    // The order matters: the key table is loaded before the lookup, the assignment runs next, and
    // the event is disposed of last.
    HandleAssignedKey(65, 2, event.Get());
    EXPECT_EQ(KeyProcedureLog(), (Log{u"load keys", u"repeat stored 7", u"disposed"}));
    EXPECT_EQ(LastCommandRun(), u"CIT");

    KeyProcedureLog().clear();
    // Key 66 has no assignment, so only the load is logged and the event is left to others. The
    // second call has no event: the command still runs, but there is nothing to dispose of.
    HandleAssignedKey(66, 0, event.Get());
    HandleAssignedKey(65, 2, nullptr);
    EXPECT_EQ(KeyProcedureLog(), (Log{u"load keys", u"load keys", u"repeat stored 7"}));

    KeyProcedureLog().clear();
    // Key 221 with shift 3 works without an assignment. It starts a recording when none is running
    // and asks a question when one is; neither path logs a disposal, although an event is passed.
    HandleAssignedKey(221, 3, event.Get());
    KeyProcedureState().recording = true;
    HandleAssignedKey(221, 3, event.Get());
    EXPECT_EQ(KeyProcedureLog(), (Log{u"load keys", u"start recording", u"load keys", u"cid question"}));
}

TEST_F(AssignedKeysTest, TheEscMenuOpensOnlyWhenAllowedAndShowsTheInformationAgainOverAWindow) {
    // The log is not cleared between the three refused attempts (setting 0, setting -1, a macro
    // running), so the single check for an empty log covers them all.
    for (const int32_t setting : {0, -1}) {
        KeyProcedureState().escMenuSetting = setting;
        CallNoArguments(OpenEscMenu);
    }
    KeyProcedureState().escMenuSetting = 1;
    KeyProcedureState().macrosRunning = 1;
    CallNoArguments(OpenEscMenu);
    EXPECT_TRUE(KeyProcedureLog().empty());

    KeyProcedureState().macrosRunning = 0;
    CallNoArguments(OpenEscMenu);
    EXPECT_EQ(KeyProcedureLog(), (Log{u"begin", u"hide info", u"end"}));

    KeyProcedureLog().clear();
    OpenWindow();
    CallNoArguments(OpenEscMenu);
    EXPECT_EQ(KeyProcedureLog(), (Log{u"begin", u"hide info", u"show info", u"end"}));

    // A host that cannot open the menu: the operation is ended all the same.
    KeyProcedureLog().clear();
    // The window opened above is still there, yet the expected log has no "show info": a failing
    // open skips that step and only ends the operation.
    kelto::RegisterGlobalObject(u"KeltoStatus", kelto::AdoptDispatch(new CFakeHostPart));
    EXPECT_THROW(CallNoArguments(OpenEscMenu), kelto::CMacroException);
    EXPECT_EQ(KeyProcedureLog(), (Log{u"begin", u"hide info", u"end"}));
}

TEST_F(AssignedKeysTest, TheMenuLoopHidesTheHistoryAndCursorAndPutsThemBack) {
    CMacroValue controls;
    ASSERT_TRUE(GetPropertyByName(*statusBar_, u"Controls", controls));
    // SetUp makes a new status bar, so the slots are added here before ShowSlot and SlotText
    // address them by name.
    for (const char16_t* slot : {u"ComHistory", u"Guidance"}) {
        ASSERT_TRUE(CallMethodByName(*ObjectOf(controls), u"Add", nullptr, CMacroArgSpec().SetWide(u""),
                                     CMacroArgSpec().SetWide(slot), CMacroArgSpec().SetWide(u" "),
                                     CMacroArgSpec().SetLong(-1), CMacroArgSpec().SetLong(-1),
                                     CMacroArgSpec().SetLong(-1), CMacroArgSpec().SetLong(-1)));
    }
    // The slot needs some text before the loop starts; with an empty slot, hiding and restoring
    // would look the same.
    ASSERT_TRUE(CallMethodByName(*statusBar_, u"ShowSlot", nullptr, CMacroArgSpec().SetWide(u"ComHistory"),
                                 CMacroArgSpec().SetWide(u"太字")));
    OpenWindow();
    kelto::RegisterGlobalObject(u"Cursor", kelto::AdoptDispatch(new CFakeHostPart));
    CallNoArguments(EnterMenuLoop);
    EXPECT_EQ(SlotText(u"ComHistory"), u"");
    // The cache mode is on only between entering and leaving the loop.
    EXPECT_TRUE(GrayoutCacheMode());
    EXPECT_EQ(KeyProcedureLog(), (Log{u"begin", u"cursor 0"}));

    KeyProcedureLog().clear();
    CallNoArguments(ExitMenuLoop);
    EXPECT_EQ(SlotText(u"ComHistory"), u"太字");
    EXPECT_FALSE(GrayoutCacheMode());
    EXPECT_EQ(KeyProcedureLog(), (Log{u"end", u"cursor 1", u"show info"}));

    // Function mode 10 keeps the cursor hidden; only mode 1 shows the information again.
    KeyProcedureLog().clear();
    KeyProcedureState().functionMode = 10;
    CallNoArguments(EnterMenuLoop);
    CallNoArguments(ExitMenuLoop);
    EXPECT_EQ(KeyProcedureLog(), (Log{u"begin", u"cursor 0", u"end"}));

    CMacroValue shown;
    kelto::CMacroArgs none(0);
    // Called directly because CallNoArguments would drop the result. With function mode 10 still
    // set, the answer is 0.
    GetDisplayFunctionKey(none, shown);
    EXPECT_EQ(shown.ToLong(), 0);
}

// A Cursor object is registered here, so the missing cursor entries come from the missing window
// and not from a missing cursor. The information is not shown again either.
TEST_F(AssignedKeysTest, WithoutAWindowTheMenuLoopLeavesTheCursorAlone) {
    kelto::RegisterGlobalObject(u"Cursor", kelto::AdoptDispatch(new CFakeHostPart));
    CallNoArguments(EnterMenuLoop);
    CallNoArguments(ExitMenuLoop);
    EXPECT_EQ(KeyProcedureLog(), (Log{u"begin", u"end"}));
}

}  // namespace
}  // namespace klib::test
