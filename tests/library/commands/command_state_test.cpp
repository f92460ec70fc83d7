// The commands' shared state and status texts over a stand-in host: the repeat command by the
// window's function mode, the operation count, the help-id stack's overflow, the wait message
// and the command history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/commands/command_state.h"
#include "library/commands/help_ids.h"
#include "library/commands/status_guidance.h"
#include "tests/library/commands/selection_host_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

class CommandStateTest : public ::testing::Test {
protected:
    // One host is registered under three names, so what is sent to the window, the status bar or
    // the status object meets in a single log. Command state and help ids outlive a test and are
    // cleared on both sides of it.
    CommandStateTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRangeProceduresFixture));
        for (const char16_t* name : {u"Window", u"StatusBar", u"KeltoStatus"}) kelto::RegisterGlobalObject(name, hostPart_);
        ClearCommandState();
        ClearHelpIdStack();
        ProcedureLog().clear();
    }
    ~CommandStateTest() override {
        ClearCommandState();
        ClearHelpIdStack();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // Reads the kept command back through the public procedure; the answer is an array even when
    // nothing is kept, with a count of 0.
    int32_t RepeatCommandCount() {
        kelto::CMacroArgs none(0);
        kelto::CMacroValue kept;
        GetRepeatCommandProcedure(none, kept);
        return static_cast<int32_t>(kept.GetArray()->Count());
    }

    // Declared before hostPart_, which adopts it and holds the reference; tests use this pointer
    // to set the mode and read the log.
    CSelectionHostFixture* host_ = new CSelectionHostFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
};

TEST_F(CommandStateTest, TheRepeatCommandIsKeptOnlyInARepeatableMode) {
    kelto::CMacroValue command;
    command.MakeArray();
    command.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"太字")}).SetLong(1);
    for (const int32_t mode : {2, 4, 11}) {
        host_->functionMode = mode;
        StoreRepeatCommand(command);
        EXPECT_EQ(RepeatCommandCount(), 0) << mode;
    }
    for (const int32_t mode : {1, 6, 16}) {
        host_->functionMode = mode;
        // Without this, the command kept in the previous mode would still count as 1 and hide a
        // refusal in this one.
        ClearCommandState();
        StoreRepeatCommand(command);
        EXPECT_EQ(RepeatCommandCount(), 1) << mode;
    }
}

TEST_F(CommandStateTest, ARefusedRepeatCommandKeepsThePreviousOne) {
    kelto::CMacroValue bold;
    bold.MakeArray();
    bold.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"太字")}).SetLong(1);
    kelto::CMacroValue other;
    other.MakeArray();
    // Three elements against one in bold, so the count tells which command is kept: 3 would mean
    // replaced, 0 lost.
    for (int32_t k = 1; k <= 3; ++k) other.GetArray()->Slot(kelto::MacroArray::Key{k}).SetLong(k);
    StoreRepeatCommand(bold);
    host_->functionMode = 2;
    StoreRepeatCommand(other);
    EXPECT_EQ(RepeatCommandCount(), 1);
}

TEST_F(CommandStateTest, TheOperationCountNeverGoesBelowZero) {
    kelto::CMacroArgs none(0);
    kelto::CMacroValue count;
    // An end with nothing begun is ignored: the count runs 0, 1, 2, 1. Had it dropped to -1, the
    // final answer would be 0.
    KeltoEndOperation();
    KeltoBeginOperation();
    KeltoBeginOperation();
    KeltoEndOperation();
    GetOperationCountProcedure(none, count);
    EXPECT_EQ(count.ToLong(), 1);
}

TEST_F(CommandStateTest, ATenthHelpIdIsReportedAndTheStackStaysAtNine) {
    for (int32_t id = 1; id <= 9; ++id) SetHelpId(id);
    EXPECT_TRUE(ProcedureLog().empty());
    SetHelpId(10);
    ASSERT_EQ(ProcedureLog().size(), 1u);
    // The id past the limit is reported but still taken: 10 overwrites 9 in the top level. One
    // reset therefore uncovers 8, while LAST keeps answering 10.
    EXPECT_EQ(GetHelpId(u"NEW"), 10);
    ResetHelpId();
    EXPECT_EQ(GetHelpId(u"NEW"), 8);
    EXPECT_EQ(GetHelpId(u"LAST"), 10);
    // Eight levels are left, so the last four resets find the stack empty and must change nothing.
    for (int k = 0; k < 12; ++k) ResetHelpId();  // never below the bottom
    EXPECT_EQ(GetHelpId(u"NEW"), 0);
}

TEST_F(CommandStateTest, ElevenHelpIdsLeaveDepthNineWithTheEleventhOnTop) {
    // Ids 101 to 109 fill the nine levels; 110 and then 111 each overwrite the ninth, so 109 and
    // 110 cannot come back.
    for (int32_t id = 1; id <= 11; ++id) SetHelpId(100 + id);
    EXPECT_EQ(ProcedureLog().size(), 2u);  // one report for each id past the ninth
    EXPECT_EQ(GetHelpId(u"NEW"), 111);
    ResetHelpId();
    EXPECT_EQ(GetHelpId(u"NEW"), 108);  // the ninth level's id was overwritten, the eighth is next
}

TEST_F(CommandStateTest, TheWaitMessageHidesTheInputModeAndAnUnknownTypeHidesTheMessage) {
    // Gives the input mode a text to be remembered; the log is then cleared so that only the wait
    // message's own calls are compared.
    ShowStatusBarSlot(u"InputMode", u"挿入");
    host_->log.clear();
    DisplayWaitGuidance(1);
    EXPECT_EQ(host_->log, (Log{u"HIDESLOT InputMode", u"HIDESLOT Guidance", u"SHOWSLOT Guidance2 しばらくお待ちください"}));
    host_->log.clear();
    // The guidance line comes back and the insert mode shows as it did before.
    HideWaitGuidance();
    // Guidance is shown with an empty text, hence the trailing space in its entry, while the input
    // mode gets back the text it had before the wait.
    EXPECT_EQ(host_->log, (Log{u"HIDESLOT Guidance2", u"SHOWSLOT Guidance ", u"SHOWSLOT InputMode 挿入"}));
    host_->log.clear();
    DisplayWaitGuidance(3);
    // Type 3 has no message, so the call ends as a hide does, with the input mode shown again.
    EXPECT_EQ(host_->log.back(), u"SHOWSLOT InputMode 挿入");
}

TEST_F(CommandStateTest, TheCommandHistoryShowsOnlyInARepeatableMode) {
    DisplayComHistory(u"太字");
    // The slot gets a text obtained for the command, not the bare name passed in.
    EXPECT_EQ(host_->log, (Log{u"SHOWSLOT ComHistory text of 太字", u"HIDESLOT VL_MENU_HELP", u"HIDESLOT Stringinfo"}));
    host_->log.clear();
    host_->functionMode = 4;
    DisplayComHistory(u"太字");
    // Mode 4 leaves out only the history text; the other two slots are hidden in either mode.
    EXPECT_EQ(host_->log, (Log{u"HIDESLOT VL_MENU_HELP", u"HIDESLOT Stringinfo"}));
}

}  // namespace
}  // namespace klib::test
