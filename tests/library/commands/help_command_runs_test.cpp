// Help commands that need a point or a frame or range: run at once when something fitting is
// chosen, else the dialog "HCmdRng" asks; its OK runs the command (a point command at the chosen
// point) or beeps and keeps the dialog; its Cancel drops the command. The help window is told
// when the command ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "library/commands/help_command_runs.h"
#include "library/startup/help_commands.h"
#include "platform/util/message_beep.h"
#include "platform/win/windows.h"
#include "tests/library/commands/help_range_host_fixture.h"

namespace klib {
namespace {

using test::CHelpRangeHostFixture;
using Log = std::vector<std::u16string>;
using Part = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kCommand = 12;

// One object may answer to several names: host_ is KeltoStatus, Cursor and the application, and
// ranges_ is both Ranges and Document. What the help window is told is collected apart from the
// log, in told_.
class HelpCommandRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::gHelpRangeState = &state_;
        // The OK test relies on this 1 as the value a point command must return to after running
        // with 2.
        test::gExecutePointType = 1;
        ranges_->frames = frames_;
        // held_ takes over the five raw pointers, which then stay usable until the fixture object
        // is destroyed.
        for (CHelpRangeHostFixture* object : {host_, ranges_, frames_, dialog_, windows_}) held_.push_back(kelto::AdoptDispatch(object));
        for (const auto& [name, object] : {std::pair{u"KeltoStatus", host_}, std::pair{u"Ranges", ranges_},
                                          std::pair{u"Cursor", host_}, std::pair{u"Document", ranges_},
                                          std::pair{u"Dialogs", dialog_}, std::pair{u"Windows", windows_}}) {
            kelto::RegisterGlobalObject(name, object->GetDispatch());
        }
        kelto::SetApplicationObject(host_->GetDispatch());
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new test::CHelpRangeProcedures));
        plat::win::WindowDescription description;
        description.className = u"HelpViewer";
        description.proc = [this](const plat::win::Message& message) -> intptr_t {
            // Keeps the wParam of message 0x111 alone, because any other message recorded here
            // would spoil the exact comparisons of told_.
            if (message.message == 0x111) told_.push_back(static_cast<int32_t>(message.wParam));
            return 0;
        };
        helpWindow_ = plat::win::CreateWindow(description);
        HelpCommandState& help = TheHelpCommandState();
        // The pending command and its window are set by hand because the cancel test calls its
        // procedure without starting a command first.
        help.pendingCommandId = kCommand;
        help.helpWindow = helpWindow_;
    }
    void TearDown() override {
        // The window goes first, while the fixture captured by its procedure still exists. The
        // global pointer to state_ is reset as well, since state_ ends with this test.
        static_cast<void>(plat::win::DestroyWindow(helpWindow_));
        ClearHelpCommandState();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::SetApplicationObject(nullptr);
        test::gHelpRangeState = nullptr;
    }

    CHelpRangeHostFixture* Make() { return new CHelpRangeHostFixture(state_); }

    // Calls the OK procedure with the dialog as its single argument. The need travels through the
    // global state instead, and the pending command and help window stay as the caller set them.
    void PressOk(int32_t need) {
        TheHelpCommandState().pendingNeed = need;
        kelto::CMacroArgs args(1);
        kelto::CMacroArgSpec spec;
        spec.SetObject(dialog_->GetDispatch().Get());
        const kelto::CMacroArgSpec* specs[] = {&spec};
        args.SetFromSpecs(specs);
        kelto::CMacroValue none;
        HelpCommandRangeDialogOkProcedure(args, none);
    }

    test::HelpRangeHostState state_;
    std::vector<Part> held_;
    CHelpRangeHostFixture* host_ = Make();
    CHelpRangeHostFixture* ranges_ = Make();
    CHelpRangeHostFixture* frames_ = Make();
    CHelpRangeHostFixture* dialog_ = Make();
    CHelpRangeHostFixture* windows_ = Make();
    plat::win::WindowHandle helpWindow_ = 0;
    std::vector<int32_t> told_;
};

TEST_F(HelpCommandRunsTest, RunsAtOnceOrAsksThroughTheDialog) {
    struct Case {
        const char* what;
        int32_t kind;
        int32_t ranges, frames;
        Log log;
    };
    const std::u16string pointCaption = u"Caption 実行位置を指定した後、[OK]を押してください。";
    const std::u16string rangeCaption = u"Caption 枠または範囲を指定した後、[OK]を押してください。";
    // The kind decides which counts matter. With 2 ranges a point command releases the selection
    // before asking, one range or one frame is enough for kNeedsFrameOrRange to run without the
    // dialog, and kind 3 asks although a frame is chosen.
    const Case cases[] = {
        {"point command with a selection releases it and asks", kNeedsPoint, 2, 0,
         {u"Release", u"Add HCmdRng 4", u"Controls Static1", pointCaption}},
        {"point command without a selection asks", kNeedsPoint, 0, 0, {u"Add HCmdRng 4", u"Controls Static1", pointCaption}},
        {"range command with a range runs", kNeedsFrameOrRange, 1, 0, {u"Run CMD12"}},
        {"range command with a frame runs", kNeedsFrameOrRange, 0, 1, {u"Run CMD12"}},
        {"range command with nothing asks", kNeedsFrameOrRange, 0, 0, {u"Add HCmdRng 4", u"Controls Static1", rangeCaption}},
        {"another kind without a selection asks with no caption", 3, 0, 1, {u"Add HCmdRng 4"}},
    };
    for (const Case& c : cases) {
        state_.log.clear();
        ranges_->count = c.ranges;
        frames_->count = c.frames;
        // commandRunning is not reset along with these two. The fifth case follows two that ran,
        // so the call itself must bring the flag back to false.
        TheHelpCommandState().pendingCommandId = kCommand;
        TheHelpCommandState().helpWindow = helpWindow_;
        RunHelpCommandWithSelection(kCommand, c.kind);
        EXPECT_EQ(state_.log, c.log) << c.what;
        // The last expected log line tells the two outcomes apart: a run leaves 0 pending and the
        // flag set, while a question leaves 12 pending for the dialog's OK or Cancel.
        const bool ran = c.log.back() == u"Run CMD12";
        EXPECT_EQ(TheHelpCommandState().pendingCommandId, ran ? 0 : kCommand) << c.what;
        EXPECT_EQ(TheHelpCommandState().commandRunning, ran) << c.what;
    }
}

TEST_F(HelpCommandRunsTest, DisabledCommandIsRefusedAfterTheFunctionModeIsCancelled) {
    // The refusal must also drop the pending command and the window handle, so nothing is left for
    // a later OK to run.
    state_.enabled = false;
    RunHelpCommandWithSelection(kCommand, kNeedsFrameOrRange);
    EXPECT_EQ(state_.log, (Log{u"CancelMode", u"Error 0x1032293"}));
    EXPECT_EQ(TheHelpCommandState().pendingCommandId, 0);
    EXPECT_EQ(TheHelpCommandState().helpWindow, 0u);

    // Cancelling the function mode can make it runnable.
    state_.log.clear();
    state_.cancelEnables = true;
    ranges_->count = 1;
    RunHelpCommand(kCommand);
    EXPECT_EQ(state_.log, (Log{u"CancelMode", u"Run CMD12"}));
}

TEST_F(HelpCommandRunsTest, OkRunsOrBeepsAndKeepsTheDialog) {
    struct Case {
        const char* what;
        int32_t need;
        int32_t windows, ranges, frames;
        bool runs;
        Log log;
    };
    // Each log opens with the dialog hidden; a run ends with Close and a refusal with Visible 1.
    // For the chosen point the setting goes from 1 to 2 before the command and back to 1 after it.
    const Case cases[] = {
        {"point chosen: run at the chosen point", kNeedsPoint, 1, 0, 0, true,
         {u"Visible 0", u"ExecutePoint 2", u"Run CMD12", u"ExecutePoint 1", u"Close"}},
        {"point command with a selection beeps", 0x107, 1, 1, 0, false, {u"Visible 0", u"Visible 1"}},
        {"range chosen", kNeedsFrameOrRange, 1, 2, 0, true, {u"Visible 0", u"Run CMD12", u"Close"}},
        {"no window, a frame chosen", kNeedsFrameOrRange, 0, 3, 1, true, {u"Visible 0", u"Run CMD12", u"Close"}},
        {"nothing chosen beeps", kNeedsFrameOrRange, 1, 0, 0, false, {u"Visible 0", u"Visible 1"}},
    };
    for (const Case& c : cases) {
        state_.log.clear();
        told_.clear();
        windows_->count = c.windows;
        ranges_->count = c.ranges;
        frames_->count = c.frames;
        TheHelpCommandState().pendingCommandId = kCommand;
        TheHelpCommandState().helpWindow = helpWindow_;
        // The beep counter runs on from case to case, so only the difference is compared.
        const uint64_t beeps = plat::MessageBeepCount();
        PressOk(c.need);
        EXPECT_EQ(state_.log, c.log) << c.what;
        EXPECT_EQ(plat::MessageBeepCount() - beeps, c.runs ? 0u : 1u) << c.what;
        // The test runs no message loop, so the notification must have reached the window
        // procedure before PressOk returns. A refusal sends nothing and keeps command 12 pending,
        // so OK can be pressed again after another choice.
        EXPECT_EQ(told_, c.runs ? std::vector<int32_t>{kHelpCommandEnded} : std::vector<int32_t>{}) << c.what;
        EXPECT_EQ(TheHelpCommandState().pendingCommandId, c.runs ? 0 : kCommand) << c.what;
    }
    // A point command while the setting already runs at the chosen point leaves it alone.
    state_.log.clear();
    windows_->count = 1;
    ranges_->count = 0;
    // Starting from 2, neither a switch to 2 nor a return to 1 may be logged.
    test::gExecutePointType = 2;
    TheHelpCommandState().pendingCommandId = kCommand;
    PressOk(kNeedsPoint);
    EXPECT_EQ(state_.log, (Log{u"Visible 0", u"Run CMD12", u"Close"}));
}

TEST_F(HelpCommandRunsTest, CancelDropsTheCommandAndTellsTheHelpWindowOnce) {
    kelto::CMacroArgs args(0);
    kelto::CMacroValue none;
    HelpCommandRangeDialogCancelProcedure(args, none);
    // The second press finds the command already dropped, so told_ must still hold a single entry.
    HelpCommandRangeDialogCancelProcedure(args, none);
    EXPECT_EQ(TheHelpCommandState().pendingCommandId, 0);
    EXPECT_EQ(told_, std::vector<int32_t>{kHelpCommandEnded});
}

}  // namespace
}  // namespace klib
