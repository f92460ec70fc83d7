// The frame selection command: refusals for the selection as it stands, the wait for frames
// chosen with the mouse and what it records, the notices that answer the waits, the album
// command's check of the selection, and the duplicating count's extra check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/frame/typed_arg_frame.h"
#include "library/frames/frame_selection_command.h"
#include "tests/library/frames/frames_host_fixture.h"
#include "tests/library/messages/message_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;

// The procedure's result as a long.
int32_t RunLongs(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), std::vector<int32_t> values) {
    // The specs hold the numbers themselves, and list points into this vector, so it gets its full
    // size before the first address is taken.
    std::vector<CMacroArgSpec> specs(values.size());
    std::vector<const CMacroArgSpec*> list;
    for (size_t k = 0; k < values.size(); ++k) {
        specs[k].SetLong(values[k]);
        list.push_back(&specs[k]);
    }
    list.push_back(nullptr);
    TypedArgFrame frame(ArgSpecList(list.data(), values.size()));
    CMacroValue result;
    procedure(frame.Get(), result);
    // The result may be a reference, so it is followed first. The number is read while the frame
    // is still alive, as the frame is released on return.
    return kelto::Dereferenced(result).ToLong();
}

// The command number is argument 0 and the kind argument 1.
int32_t SelectFrame(int32_t command, int32_t kind) { return RunLongs(SelectFrameQProcedure, {command, kind}); }

// Keeps the order and any repeats, so a message shown twice makes a comparison with one code fail.
std::vector<int32_t> ShownCodes(const CFakeMessageHost& messages) {
    std::vector<int32_t> codes;
    for (const auto& [code, dialog] : messages.shown) codes.push_back(code);
    return codes;
}

TEST(FrameSelectionTest, CommandsOfOneFrameRefuseTwoSelectedFrames) {
    for (const int32_t command : {19, 24, 27, 29}) {
        FramesWindowHost host;
        // A new message host for each command, so the single code expected below cannot come from
        // an earlier round.
        ScopedMessageHost messages;
        host.AddObject("first");
        host.AddObject("second");
        host.Select({"first", "second"});
        EXPECT_EQ(SelectFrame(command, 2), 0) << command;
        EXPECT_EQ(ShownCodes(*messages), std::vector<int32_t>{0x10313CA}) << command;
        // The refusal comes before any dialog is opened and before the wait for the mouse begins.
        EXPECT_TRUE(LoggedWith("OPENDIALOG").empty());
        EXPECT_TRUE(LoggedWith("workplace.REVOLVE").empty());
        // The select mode is set to 0 on the refused path as well.
        EXPECT_EQ(LoggedWith("document.FRAMESELECTMODE="), Lines{"document.FRAMESELECTMODE=0"});
    }
}

TEST(FrameSelectionTest, DeleteReleasesTheSelectionAndACancelledChoiceRecordsTheCancel) {
    FramesWindowHost host;
    host.AddObject("first");
    host.Select({"first"});
    // Makes the release really empty the fake selection, so the command goes on to wait for a
    // frame instead of deleting the selected one.
    host.Object("selections").behaviours[u"RELEASE"] = [&host](kelto::CMacroArgs&, CMacroValue&) { host.Select({}); };
    // The wait ends with 0, which stands for a cancelled choice.
    host.revolveAnswers = {0};
    EXPECT_EQ(SelectFrame(18, 0), 0);
    // One release before the wait and one after it, although the choice was cancelled.
    EXPECT_EQ(LoggedWith("selections.RELEASE").size(), 2u);
    EXPECT_EQ(LoggedWith("SETXVLQFUNCRESULT"), Lines{"SETXVLQFUNCRESULT(1)"});
    // The order counts: 709 is recorded first and the cancel, 22, after it.
    EXPECT_EQ(host.records, (Lines{"709:[]", "22:[]"}));
    EXPECT_TRUE(LoggedWith("selections.DELETE").empty());
}

TEST(FrameSelectionTest, AFrameChosenWithTheMouseIsCopiedAndRecorded) {
    FramesWindowHost host;
    // Choosing the frame has to change the fake selection, because the copy afterwards works on
    // the selection and not on the frame.
    host.AddObject("first").behaviours[u"SELECT"] = [&host](kelto::CMacroArgs&, CMacroValue&) {
        host.Select({"first"});
    };
    host.AnswerWith("present", u"FRAME", "first");
    // The wait ends with 1, a frame chosen. The present object then answers FRAME with "first".
    host.revolveAnswers = {1};
    EXPECT_EQ(SelectFrame(17, 0), 1);
    // The frame is asked whether it can be selected for this very command, so the command number
    // 17 is passed on.
    EXPECT_EQ(LoggedWith("first.ISSELECTABLE"), Lines{"first.ISSELECTABLE(17)"});
    EXPECT_EQ(LoggedWith("selections.COPY"), Lines{"selections.COPY()"});
    EXPECT_EQ(host.records, (Lines{"709:[]", "707:[4=0]", "1218:[]"}));
    // The selection made in the select mode is released afterwards.
    EXPECT_EQ(LoggedWith("selections.RELEASE").size(), 1u);
    // The last assignment is what counts, as it remains in force after the command; earlier ones
    // may differ.
    EXPECT_EQ(LoggedWith("SETKEYTABLEASSIGN").back(), "SETKEYTABLEASSIGN(614)");
}

// Each status is sent to both notices. Status 2 ends the point wait with 2 and status 5 with 0,
// while the rectangle notice ignores both; 1 and 0 have the same effect on either.
TEST(FrameSelectionTest, NoticesAnswerTheWaits) {
    const struct {
        int32_t status;
        std::string point;
        std::string rect;
    } cases[] = {
        {1, "workplace.REVOLVE=1", "workplace.REVOLVE=1"},
        {2, "workplace.REVOLVE=2", ""},
        {5, "workplace.REVOLVE=0", ""},
        {0, "workplace.REVOLVE=0", "workplace.REVOLVE=0"},
    };
    for (const auto& c : cases) {
        FramesWindowHost host;
        host.recording = false;
        RunLongs(OnSelectFramePointProcedure, {c.status});
        EXPECT_EQ(LoggedWith("workplace.REVOLVE="), Lines{c.point}) << c.status;
        // Without this the point notice's assignment would still be in the log and be counted for
        // the rectangle notice.
        ScriptLog().clear();
        RunLongs(OnFrameRectStatusChangedProcedure, {c.status});
        // An empty rect in the table means that REVOLVE is not assigned at all, so the wait would
        // go on.
        EXPECT_EQ(LoggedWith("workplace.REVOLVE="), c.rect.empty() ? Lines{} : Lines{c.rect}) << c.status;
    }
}

TEST(FrameSelectionTest, TheAlbumCommandNeedsEverySelectedFrameToBeAnObject) {
    FramesWindowHost host;
    ScopedMessageHost messages;
    host.AddObject("first");
    host.Select({"first"});
    // COUNT claims two selected frames while the selection holds one object. This mismatch is what
    // the command has to notice.
    host.Object("selections").behaviours[u"COUNT"] = Answer(2);
    EXPECT_EQ(SelectFrame(33, 0), 0);
    EXPECT_EQ(ShownCodes(*messages), std::vector<int32_t>{0x10313C9});
    // The refusal comes before the content of the one real object is looked at.
    EXPECT_TRUE(LoggedWith("first.GETLEAFCONTENT").empty());
    EXPECT_TRUE(LoggedWith("OPENDIALOG").empty());
}

TEST(FrameSelectionTest, ThePhotoCommandOpensThePhotoDialog) {
    FramesWindowHost host;
    CScriptedPart& picture = host.AddObject("picture");
    // The object type and the program identifier together describe the selected picture to the
    // command.
    host.SetLong("picture", u"OBJECTTYPE", 103);
    picture.behaviours[u"PROGID"] = AnswerText(u"VL.PictureCtrl.1");
    host.Select({"picture"});
    host.dialogAnswer = 1;
    // The result is 0 even though the dialog was answered with 1, so the return value does not
    // tell whether the dialog was opened.
    EXPECT_EQ(SelectFrame(69, 3), 0);
    EXPECT_EQ(LoggedWith("OPENDIALOG"), Lines{"OPENDIALOG(写真変更,)"});
}

TEST(FrameSelectionTest, DuplicatingSeveralCopiesAlsoNeedsTheSecondCheck) {
    FramesWindowHost host;
    ScopedMessageHost messages;
    host.AddObject("first");
    host.Select({"first"});
    // The copy count starts at 1. It is kept outside the host, so this holds as long as other
    // tests leave it at 1.
    EXPECT_EQ(RunLongs(GetFrameCopyCountProcedure, {}), 1);
    EXPECT_NE(RunLongs(GetLayDocCopyProcedure, {}), 0);
    RunLongs(SetFrameCopyCountProcedure, {3});
    EXPECT_EQ(SelectFrame(26, 0), 0);
    // Puts the count back at once, since it would otherwise stay 3 for the tests that follow.
    RunLongs(SetFrameCopyCountProcedure, {1});
    // Command 26 is checked under its own number first. The check for 29 is the additional one,
    // made because the count is above 1.
    EXPECT_EQ(LoggedWith("selections.ISEXECUTABLE"),
              (Lines{"selections.ISEXECUTABLE(26)", "selections.ISEXECUTABLE(29)"}));
    // The first argument is the copy count set above.
    EXPECT_EQ(LoggedWith("selections.CREATEDUPLICATEFRAME"), Lines{"selections.CREATEDUPLICATEFRAME(3,1)"});
    // No tracker made: the command is refused.
    EXPECT_EQ(ShownCodes(*messages), std::vector<int32_t>{0x10313C4});
}

}  // namespace
}  // namespace klib::test
