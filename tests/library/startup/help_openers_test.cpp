// The help openers and the help-command requests through the system library with the host's
// objects: what the application's Help would open, the help commander made once, the help-file
// switch and its restore, and a help viewer's request refused under a modal dialog or while
// another runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "host/objects/help_record.h"
#include "host/objects/host_objects.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/messages/message_box_state.h"
#include "library/startup/folder_paths.h"
#include "library/startup/help_command_requests.h"
#include "library/startup/help_commands.h"
#include "library/startup/help_openers.h"
#include "platform/modules/module_table.h"
#include "platform/registry/registry.h"
#include "platform/util/byte_order.h"
#include "platform/util/message_beep.h"
#include "platform/win/windows.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Calls the help procedures by name, as a macro would, and reads the outcome from the host's
// application object and its help record. Openers leave a text of file, command and data in
// LastHelp; the help-file switch works on the helpFile property. The derived fixtures add a viewer
// window that notes what it is told, then a registered module that supplies a waiting command.
// They share the global help command state, the saved help files and the installed registry, which
// the destructor clears or puts back.
class HelpOpenersTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so `objects_` is created while the earlier registry
    // is still installed.
    HelpOpenersTest() { previous_ = plat::InstallRegistry(&registry_); }
    // The earlier registry goes back in this body, while `registry_` still exists; the members are
    // destroyed only afterwards, so the installed pointer doesn't dangle.
    ~HelpOpenersTest() override {
        ClearHelpCommandState();
        ClearSavedHelpFiles();
        plat::win::ResetWindows();
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    // The text joins file, command and data with bars, as in KELTOH.HLP|1|6024. The viewer openers
    // have a window name after the file instead, as in OWN.HLP>proc1|1|100.
    static std::u16string LastHelp() {
        CMacroValue last;
        EXPECT_TRUE(GetPropertyByName(*GetApplication(), u"LastHelp", last));
        return TextOf(last);
    }
    static std::u16string HelpFile() {
        CMacroValue file;
        EXPECT_TRUE(GetPropertyByName(*GetApplication(), u"helpFile", file));
        return TextOf(file);
    }
    static void PutHelpFile(const char16_t* file) {
        EXPECT_TRUE(PutPropertyByName(*GetApplication(), u"helpFile", CMacroArgSpec().SetWide(file)));
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    const khost::HostObjects objects_;
};

TEST_F(HelpOpenersTest, EachOpenerHandsTheApplicationItsFileCommandAndData) {
    const std::u16string folder = SearchFolderPath(u"Vllib32");
    // The pop-up opener takes the application's current help file, so a name unlike the other
    // files shows where its file came from.
    PutHelpFile(u"CURRENT.HLP");
    // For the viewer openers the second argument picks the file: a number picks one by its place,
    // 1 giving VLFFIND.HLP for the first procedure and 2 giving VLMISC.TBL for the second. A text
    // is used as the file name itself, and leaving the argument out gives KELTOH.HLP.
    struct Case {
        const char16_t* procedure;
        std::vector<CMacroArgSpec> arguments;
        std::u16string opened;
    } cases[] = {
        {u"OPENKELTOVIEWERHELP", {CMacroArgSpec().SetLong(100), CMacroArgSpec().SetLong(1)},
         folder + u"VLFFIND.HLP>proc1|1|100"},
        {u"DIZEZ_HLPOPENVIEWERHELP", {CMacroArgSpec().SetLong(7), CMacroArgSpec().SetLong(2)},
         folder + u"VLMISC.TBL>proc1|1|7"},
        {u"OPENKELTOVIEWERHELP", {CMacroArgSpec().SetLong(100)}, u"KELTOH.HLP>proc1|1|100"},
        {u"OPENKELTOVIEWERHELP", {CMacroArgSpec().SetLong(100), CMacroArgSpec().SetWide(u"OWN.HLP")},
         u"OWN.HLP>proc1|1|100"},
        {u"OPENKELTOPOPUPHELP", {CMacroArgSpec().SetLong(42)}, u"CURRENT.HLP|8|42"},
        {u"OPENHELPCONTENTS", {}, u"KELTOH.HLP|1|6024"},
        {u"OPENHELPSEARCHSTRING", {CMacroArgSpec().SetWide(u"罫線")}, u"KELTOH.HLP|261|罫線"},
        {u"OPENHELPSEARCHSTRING", {}, u"KELTOH.HLP|261|"},
        {u"OPENHELPTROUBLE", {}, u"KELTOH.HLP|15|0"},
    };
    for (const Case& c : cases) {
        // The call takes pointers to the arguments, so they must point into the case, which
        // outlives the call, and not at copies made in the loop.
        std::vector<const CMacroArgSpec*> list;
        for (const CMacroArgSpec& spec : c.arguments) list.push_back(&spec);
        const std::u16string_view procedure(c.procedure);
        kelto::CMacroString name;
        name.AppendChars(procedure.data(), static_cast<uint32_t>(procedure.size()));
        CallProcedureV(name, nullptr, ArgSpecList(list.data(), list.size()));
        EXPECT_EQ(LastHelp(), c.opened) << static_cast<int>(&c - cases);
    }
    // Counted from the end, the record holds the trouble opener, the two searches, and the
    // contents opener's second step, which is fourth from last. Its first step is therefore at
    // size() - 5. Adding a case at the end of the table moves this index.
    const khost::HelpRecord& record = khost::TheHelpRecord();
    // The contents are opened in two steps.
    EXPECT_EQ(record.opened[record.opened.size() - 5], u"KELTOH.HLP|258|NS()");
    // The commander is made once, by the first opener that runs STARTHELP.
    EXPECT_EQ(record.commander, (std::vector<std::u16string>{u"SetHWND|1|0"}));
}

TEST_F(HelpOpenersTest, AViewerHelpFileGivenByNameDoesNotStartTheCommander) {
    CallProcedure(u"OPENKELTOVIEWERHELP", nullptr, CMacroArgSpec().SetLong(5), CMacroArgSpec().SetWide(u"A.HLP"));
    EXPECT_EQ(LastHelp(), u"A.HLP>proc1|1|5");
    // A file given as text skips the path that starts the help commander, so both the state and
    // the host's record stay without one.
    EXPECT_FALSE(TheHelpCommandState().commander);
    EXPECT_TRUE(khost::TheHelpRecord().commander.empty());
}

// Each switch saves the file it replaces under the given name. Here 検索 keeps BEFORE.HLP, and 別
// keeps the KELTOH.HLP set by the first switch, so undoing them in reverse order ends at
// BEFORE.HLP. A restore uses up its entry: the second restore of 検索 finds nothing and leaves an
// empty name.
TEST_F(HelpOpenersTest, ASwitchedHelpFileIsRestoredByItsName) {
    PutHelpFile(u"BEFORE.HLP");
    CallProcedure(u"SETHELPFILE", nullptr, CMacroArgSpec().SetWide(u"検索"), CMacroArgSpec().SetLong(3));
    CMacroValue path;
    EXPECT_TRUE(GetPropertyByName(*GetApplication(), u"Path", path));
    EXPECT_EQ(HelpFile(), TextOf(path) + u"KELTOH.HLP");
    CallProcedure(u"SETHELPFILE", nullptr, CMacroArgSpec().SetWide(u"別"), CMacroArgSpec().SetWide(u"OTHER.HLP"));
    EXPECT_EQ(HelpFile(), u"OTHER.HLP");
    CallProcedure(u"RESTOREHELPFILE", nullptr, CMacroArgSpec().SetWide(u"別"));
    CallProcedure(u"RESTOREHELPFILE", nullptr, CMacroArgSpec().SetWide(u"検索"));
    EXPECT_EQ(HelpFile(), u"BEFORE.HLP");
    // A name never switched restores the empty file.
    CallProcedure(u"RESTOREHELPFILE", nullptr, CMacroArgSpec().SetWide(u"検索"));
    EXPECT_EQ(HelpFile(), u"");
}

// Adds a viewer window and starts the help commander, without which a request does nothing. The
// window's procedure keeps the wParam of each 0x111 message, and the tests read those notices as
// soon as Request returns, so the viewer must be told before the handler ends.
class HelpRequestTest : public HelpOpenersTest {
protected:
    HelpRequestTest() {
        viewer_ = plat::win::CreateWindow({.className = u"viewer", .rect = {0, 0, 10, 10}, .proc = [this](const plat::win::Message& m) {
            if (m.message == 0x111) notices_.push_back(static_cast<int32_t>(m.wParam));
            return intptr_t{0};
        }});
        StartHelp();
    }
    void Request() { OnHelpCommand(0, static_cast<intptr_t>(viewer_)); }

    plat::win::WindowHandle viewer_ = 0;
    std::vector<int32_t> notices_;
};

TEST_F(HelpRequestTest, ARequestWithNoCommandWaitingIsReceivedAndFinished) {
    Request();
    // Both notices go out even with no command to run, so the viewer isn't left waiting for an
    // end.
    EXPECT_EQ(notices_, (std::vector<int32_t>{kHelpRequestReceived, kHelpRequestFinished}));
    EXPECT_EQ(TheHelpCommandState().pendingCommandId, 0);
}

TEST_F(HelpRequestTest, UnderAModalDialogTheRequestIsRefusedAndTheViewerToldItIsDone) {
    CMacroValue dialog;
    ASSERT_TRUE(CallMethodByName(*GetGlobalObject(u"Dialogs"), u"Add", &dialog, CMacroArgSpec().SetWide(u"書式")));
    // The dialog counts as modal through its Modal property; -1 is the macro language's True.
    ASSERT_TRUE(PutPropertyByName(*kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(dialog.GetObject())), u"Modal",
                                  CMacroArgSpec().SetBool(-1)));
    testing::internal::CaptureStdout();
    Request();
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(notices_, (std::vector<int32_t>{kHelpRequestReceived, kHelpRequestFinished}));
    // The mark must be down again once the refusal has been shown, or it would still stand when
    // the next request comes.
    EXPECT_FALSE(TheHelpCommandState().refusalShowing);
    // Under a coded message the refusal is only a beep.
    SetMessageDialogUp(true);
    // The count runs on through the process, so the test compares the difference and not the
    // value.
    const uint64_t beeps = plat::MessageBeepCount();
    Request();
    SetMessageDialogUp(false);
    EXPECT_EQ(plat::MessageBeepCount(), beeps + 1);
}

TEST_F(HelpRequestTest, WhileACommandIsPendingARequestIsRefusedWithoutNotice) {
    // A pending id other than 0 marks a command as running. The viewer gets neither notice, unlike
    // under a modal dialog, where it gets both.
    TheHelpCommandState().pendingCommandId = 12;
    testing::internal::CaptureStdout();
    Request();
    static_cast<void>(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(notices_.empty());
    // Without a commander nothing happens at all.
    ClearHelpCommandState();
    Request();
    EXPECT_TRUE(notices_.empty());
}

// The help-command library's stand-in: one waiting command whose id and flags the test sets.
int32_t g_waitingId = 0;
int32_t g_waitingFlags = 0;
// Fills the caller's buffer, whose address comes as the first argument word: the id in bytes 0 to
// 3 and the flags in bytes 4 to 7, low byte first. The buffer must hold at least 8 bytes.
plat::ModuleWord FetchParameters(std::span<const plat::ModuleWord> arguments) {
    auto* buffer = reinterpret_cast<uint8_t*>(arguments[0]);
    plat::StoreLittle<int32_t>(buffer, g_waitingId);
    plat::StoreLittle<int32_t>(buffer + 4, g_waitingFlags);
    return 1;
}
constexpr plat::ModuleEntry kHelpCommandEntries[] = {{"GetHelpCommandParam", 1, &FetchParameters}};

// What the two command starts were given, and the pending state each found.
std::vector<std::u16string> g_starts;
// Notes the pending id as well, to show that it is set before the start runs. Ids and pending ids
// are written as one character, so tests must keep them from 0 to 9.
void PlainStart(int32_t id) {
    g_starts.push_back(u"plain " + std::u16string(1, static_cast<char16_t>(u'0' + id)) + u" pending " +
                       std::u16string(1, static_cast<char16_t>(u'0' + TheHelpCommandState().pendingCommandId)));
}
// Id and kind are one character each here too, so both must stay from 0 to 9.
void StartWithSelection(int32_t id, int32_t kind) {
    g_starts.push_back(u"choice " + std::u16string(1, static_cast<char16_t>(u'0' + id)) + u" kind " +
                       std::u16string(1, static_cast<char16_t>(u'0' + kind)));
}

// Registers the module under the name the request looks up and installs both command starts.
// Registration and starts are global, so the destructor takes them away again; otherwise the tests
// that expect no waiting command would find one.
class WaitingHelpCommandTest : public HelpRequestTest {
protected:
    WaitingHelpCommandTest() {
        EXPECT_TRUE(plat::TheModuleTable().Register({"VLHLPCMD.DLL", kHelpCommandEntries}));
        SetHelpCommandStarts({&PlainStart, &StartWithSelection});
        g_starts.clear();
    }
    ~WaitingHelpCommandTest() override {
        SetHelpCommandStarts({});
        EXPECT_TRUE(plat::TheModuleTable().Unregister("VLHLPCMD.DLL"));
    }
};

TEST_F(WaitingHelpCommandTest, AWaitingCommandStartsByItsKind) {
    // Kind 0 (the flags' low byte): the plain start, and nothing stays pending.
    g_waitingId = 3;
    // The low byte of 0x100 is 0, which picks the plain start although the flags as a whole aren't
    // 0.
    g_waitingFlags = 0x100;
    Request();
    EXPECT_EQ(g_starts, (std::vector<std::u16string>{u"plain 3 pending 3"}));
    EXPECT_EQ(TheHelpCommandState().pendingCommandId, 0);
    EXPECT_EQ(TheHelpCommandState().helpWindow, 0u);
    EXPECT_EQ(notices_, (std::vector<int32_t>{kHelpRequestReceived, kHelpRequestFinished}));

    // Kind 7: the start with a choice, the command pending and the viewer kept to be told.
    g_starts.clear();
    g_waitingId = 5;
    // The low byte of 0x207 is 7, which is handed over as the kind; `pendingNeed` keeps the whole
    // 0x207.
    g_waitingFlags = 0x207;
    Request();
    EXPECT_EQ(g_starts, (std::vector<std::u16string>{u"choice 5 kind 7"}));
    EXPECT_EQ(TheHelpCommandState().pendingCommandId, 5);
    EXPECT_EQ(TheHelpCommandState().pendingNeed, 0x207);
    EXPECT_EQ(TheHelpCommandState().helpWindow, static_cast<uint32_t>(viewer_));
    TheHelpCommandState().pendingCommandId = 0;
}

TEST_F(WaitingHelpCommandTest, WithoutTheCommandStartsAWaitingCommandIsNotImplemented) {
    SetHelpCommandStarts({});
    g_waitingId = 3;
    g_waitingFlags = 0;
    try {
        Request();
        ADD_FAILURE() << "a waiting command started without the command starts";
    } catch (const kelto::CMacroException& error) {
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kNotImplemented);
    }
    // The pending id is back at 0 although the start failed with an error; left at 3, it would
    // have later requests refused.
    EXPECT_EQ(TheHelpCommandState().pendingCommandId, 0);
}

}  // namespace
}  // namespace klib::test
