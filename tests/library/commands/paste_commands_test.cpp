// The paste command over a stand-in host: nothing on the clipboard, a selection pasted over, a
// block selection released and pasted at the cursor, a paste at a point the user chooses, and
// the paste-times dialog in block unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/commands/paste_commands.h"
#include "library/commands/range_selection_state.h"
#include "tests/library/commands/selection_host_fixture.h"
#include "tests/library/messages/message_host_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

class PasteCommandsTest : public ::testing::Test {
protected:
    PasteCommandsTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRangeProceduresFixture));
        for (const char16_t* name :
             {u"Document", u"Ranges", u"Cursor", u"Window", u"WorkPlace", u"StatusBar", u"KeltoStatus", u"Keys", u"Edit"}) {
            kelto::RegisterGlobalObject(name, hostPart_);
        }
        ForbidKeyTableLoad(true);
        ResetSelectionState();
        ProcedureLog().clear();
    }
    ~PasteCommandsTest() override {
        ForbidKeyTableLoad(false);
        SetSettingAnswer(0);
        ResetSelectionState();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    bool Logged(const std::u16string& line) const {
        return std::find(host_->log.begin(), host_->log.end(), line) != host_->log.end();
    }
    // The log's lines of the ranges and the paste, in order.
    Log PasteSteps() const {
        Log steps;
        for (const std::u16string& line : host_->log) {
            if (line.starts_with(u"ADD") || line.starts_with(u"RELEASE") || line.find(u"PASTE") != std::u16string::npos) {
                steps.push_back(line);
            }
        }
        return steps;
    }

    ScopedMessageHost messages;
    CSelectionHostFixture* host_ = new CSelectionHostFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
};

TEST_F(PasteCommandsTest, TheSelectionIsPastedOverUnlessItIsABlock) {
    // Nothing on the clipboard: the selection is taken, nothing pasted, the undo group closed.
    host_->selection = true;
    EditPaste(u"貼り付け", 0);
    EXPECT_EQ(PasteSteps(), (Log{u"ADD"}));
    EXPECT_EQ(host_->log.back(), u"HIDESLOT ComHistory");

    // Text over a selection: replaced.
    host_->log.clear();
    host_->count = 0;
    host_->clipKind = 4;
    EditPaste(u"貼り付け", 0);
    EXPECT_EQ(PasteSteps(), (Log{u"ADD", u"XVLREPLACEPASTE"}));
    EXPECT_TRUE(std::find(host_->log.begin(), host_->log.end(), u"TIMES 1") != host_->log.end());

    // A block selection is released and the text pasted at the cursor.
    host_->log.clear();
    host_->count = 0;
    host_->unitRange = kBlockRangeUnit;
    EditPaste(u"貼り付け", 0);
    EXPECT_EQ(PasteSteps(), (Log{u"RELEASE", u"PASTE"}));
}

TEST_F(PasteCommandsTest, DrawingDataIsRefusedBeforeTheSelectionChanges) {
    // Drawing data and a drawing window are refused before the selection, key table or status
    // bar change.
    struct Case {
        int32_t clipKind;
        int32_t functionMode;
    };
    for (const Case c : {Case{3, 1}, Case{4, 10}}) {
        host_->log.clear();
        host_->selection = true;
        host_->clipKind = c.clipKind;
        host_->functionMode = c.functionMode;
        kelto::ResetMacroError();
        EXPECT_THROW(EditPaste(u"貼り付け", 0), kelto::CMacroException) << c.clipKind;
        EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNotImplemented) << c.clipKind;
        EXPECT_EQ(PasteSteps(), Log{}) << c.clipKind << " " << c.functionMode;
    }
}

TEST_F(PasteCommandsTest, PointingFirstPastesAtThePointChosen) {
    // Under the execute-point setting 1 the user points first: the selection is released, the
    // text goes where the point is, the paste keys were on while pointing.
    struct Case {
        int32_t clipKind;
        int32_t answer;
        Log steps;
    };
    const Case cases[] = {{4, 1, {u"RELEASE", u"PASTE"}}, {2, 1, {u"RELEASE", u"PASTE"}}, {4, 0, {u"RELEASE"}}};
    SetSettingAnswer(1);
    for (const Case& c : cases) {
        host_->log.clear();
        host_->selection = true;
        host_->clipKind = c.clipKind;
        host_->waitAnswers = {c.answer};
        EditPaste(u"貼り付け", 1);
        EXPECT_EQ(PasteSteps(), c.steps) << c.clipKind << " " << c.answer;
        EXPECT_TRUE(Logged(u"MODE 704")) << c.clipKind;
        EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
    }
    // Ruled-line data shows the overwrite while pointing and switches the cursor type.
    EXPECT_FALSE(Logged(u"SHOWSLOT FUNC2_1 上書"));
    host_->log.clear();
    host_->clipKind = 2;
    host_->waitAnswers = {1};
    EditPaste(u"貼り付け", 1);
    EXPECT_TRUE(Logged(u"SHOWSLOT FUNC2_1 上書"));
    EXPECT_TRUE(Logged(u"TYPE 2"));
    EXPECT_TRUE(Logged(u"HIDESLOT FUNC2_1"));

    // With the setting 2 the paste goes to the cursor as usual.
    SetSettingAnswer(2);
    host_->log.clear();
    host_->clipKind = 4;
    EditPaste(u"貼り付け", 1);
    EXPECT_EQ(PasteSteps(), (Log{u"RELEASE", u"PASTE"}));
}

TEST_F(PasteCommandsTest, ARefusalAtTheCursorTurnsIntoPointing) {
    // Refused at the cursor and the user chooses to point: the taken selection is released and
    // the point asked for; refused there too, the user is asked again until the wait cancels.
    host_->selection = true;
    host_->clipKind = 4;
    host_->executableError = 0x1010101;
    host_->waitAnswers = {1};
    messages->standingAnswer = 2;
    EditPaste(u"貼り付け", 0);
    messages->standingAnswer = 0;
    EXPECT_EQ(PasteSteps(), (Log{u"ADD", u"RELEASE"}));
    EXPECT_EQ(std::count_if(host_->log.begin(), host_->log.end(), [](const std::u16string& line) { return line.starts_with(u"wait"); }), 2);

    // Any other button ends the command with the selection released.
    host_->log.clear();
    host_->count = 0;
    EditPaste(u"貼り付け", 0);
    EXPECT_EQ(PasteSteps(), (Log{u"ADD", u"RELEASE"}));
    EXPECT_FALSE(Logged(u"POINTMODE 1"));
}

TEST_F(PasteCommandsTest, ThePasteTimesDialogStaysShutInBlockUnit) {
    kelto::CMacroArgs none(0);
    kelto::CMacroValue result;
    SelectionState().rangeUnit = kBlockRangeUnit;
    PasteTimesFunctionProcedure(none, result);
    EXPECT_TRUE(ProcedureLog().empty());
    SelectionState().rangeUnit = 1;
    PasteTimesFunctionProcedure(none, result);
    EXPECT_EQ(ProcedureLog(), (Log{u"procedure 貼付回数 -"}));
}

}  // namespace
}  // namespace klib::test
