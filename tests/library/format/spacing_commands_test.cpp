// The spacing and line-length commands' frame: the marked ranges' checks before any dialog, the
// dialog skipped on a direct call of the paragraph kinds, the range selection after the dialog
// with nothing marked, the partial message after the change, and the clean state after a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/format/line_length_command.h"
#include "library/format/spacing_commands.h"
#include "tests/library/format/status_slots_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

class SpacingCommandsTest : public ::testing::Test {
protected:
    SpacingCommandsTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        for (const char16_t* name : {u"Ranges", u"Window", u"Cursor"}) kelto::RegisterGlobalObject(name, rangesPart_);
        Reset(1, {1});
    }
    ~SpacingCommandsTest() override {
        SetRangeAnswers({});
        SetEmptyRange(false);
        SetDialogAnswers({});
        SetSavedFurther({});
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    void Reset(int32_t count, const std::vector<int32_t>& rangeAnswers) {
        ranges_->count = count;
        ranges_->refusal = 0;
        ranges_->refusals.clear();
        ranges_->log.clear();
        RecorderLog().clear();
        StatusSlotLog().clear();
        SetRangeAnswers(rangeAnswers);
        SetSavedValues({u"1", u"2", u"0.5", u"0", u"4"});
    }

    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

TEST_F(SpacingCommandsTest, MarkedRangesAreCheckedBeforeTheDialogAndChangedAfterIt) {
    struct Case {
        int32_t kind;
        int32_t count;
        std::vector<int32_t> refusals;
        Log recorder;
        Log ranges;
    };
    const Case cases[] = {
        // Indent over one range: the dialog, the repeat record, the change.
        {1, 1, {0},
         {u"history c", u"ranges 3 {3} - - - - 252", u"empty?", u"dialog Indent -", u"repeat c=IndentSet", u"wait 1",
          u"hide wait", u"end ranges 1", u"hide history"},
         {u"IsExecutable 252", u"NeutralMode 1", u"1 para-set 6=1 7=2 8=0.5 9=0", u"NeutralMode 0"}},
        // No range passes the indent's test: its message, no dialog, the selection ended once.
        {1, 2, {5, 5},
         {u"history c", u"ranges 3 {3} - - - - 252", u"empty?", u"error 16846952", u"end ranges 1", u"hide history"},
         {u"IsExecutable 252", u"IsExecutable 252"}},
        // One of three passes the summed spacing's test: applied to all, then the partial message.
        {6, 3, {5, 0, 5},
         {u"history c", u"ranges 3 {3} - - - - 250", u"empty?", u"dialog 改行02 -", u"repeat c=LineSpacingSum",
          u"wait 1", u"hide wait", u"error 16978126", u"end ranges 1", u"hide history"},
         {u"IsExecutable 250", u"IsExecutable 250", u"IsExecutable 250", u"NeutralMode 1", u"AutoRedraw 0", u"Lump 2",
          u"1 whole 1", u"2 whole 1", u"3 whole 1", u"Lump 0", u"AutoRedraw 1", u"NeutralMode 0"}},
        {6, 1, {5},
         {u"history c", u"ranges 3 {3} - - - - 250", u"empty?", u"error 16847052", u"end ranges 1", u"hide history"},
         {u"IsExecutable 250"}},
        // Character spacing over two ranges refused by the collection's test.
        {2, 2, {16847000},
         {u"history c", u"ranges 1 {1} - - - - 263", u"empty?", u"error 16847000", u"end ranges 1", u"hide history"},
         {u"IsExecutable 258"}},
        // Base shift: no test; its repeat record holds an empty value.
        {4, 1, {},
         {u"history c", u"ranges 1 {1} - - - - 263", u"empty?", u"dialog 属性10 -", u"repeat c=-", u"wait 1",
          u"hide wait", u"end ranges 1", u"hide history"},
         {u"NeutralMode 1", u"1 set 6=1 28=0", u"NeutralMode 0"}},
    };
    for (const Case& c : cases) {
        Reset(c.count, {1});
        ranges_->refusals = c.refusals;
        SetSpacingAttribute(u"c", 0, c.kind);
        EXPECT_EQ(RecorderLog(), c.recorder) << c.kind << " " << c.count;
        EXPECT_EQ(ranges_->log, c.ranges) << c.kind << " " << c.count;
    }
}

TEST_F(SpacingCommandsTest, AnEmptyRangeEndsTheCommandBeforeTheDialog) {
    SetEmptyRange(true);
    SetSpacingAttribute(u"c", 0, 5);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 3 {3} - - - - -", u"empty?", u"end ranges 1", u"hide history"}));
    EXPECT_TRUE(ranges_->log.empty());
}

TEST_F(SpacingCommandsTest, WithNothingMarkedTheRangesAreSelectedAfterTheDialog) {
    // Indent, direct: no dialog; the saved values applied to the ranges selected.
    Reset(0, {1});
    SetSpacingAttribute(u"c", 1, 1);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"repeat c=IndentSet", u"key table 706",
                                  u"ranges 3 {3} - - - - 252 - - - - -", u"wait 1", u"hide wait", u"end ranges 1",
                                  u"hide history"}));
    EXPECT_EQ(StatusSlotLog(), (Log{u"data Indent"}));

    // Character spacing, direct: its dialog still opens; the ruled-line switch is false.
    Reset(0, {0});
    SetSpacingAttribute(u"c", 1, 2);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"dialog 属性09 -", u"repeat c=-", u"key table 706",
                                  u"ranges 1 {1} - - - - 263 - - - - 0", u"end ranges 1", u"hide history"}));
    EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"NeutralMode 0"}));
}

TEST_F(SpacingCommandsTest, DialogAnswersOtherThanConfirmApplyNothing) {
    struct Case {
        int32_t kind;
        int32_t answer;
        Log further;
        Log recorder;
    };
    const Case cases[] = {
        {1, 1, {}, {u"history c", u"dialog Indent -", u"repeat c=-", u"hide history"}},
        {1, 2, {}, {u"history c", u"dialog Indent -", u"hide history"}},
        // The free line spacing's own switch off: nothing applied, no repeat record.
        {5, 0, {u"1", u"0"}, {u"history c", u"dialog 改行01 -", u"hide history"}},
    };
    for (const Case& c : cases) {
        Reset(0, {1});
        SetDialogAnswers({c.answer});
        std::vector<SavedValue> further(c.further.begin(), c.further.end());
        SetSavedFurther(further);
        SetSpacingAttribute(u"c", 0, c.kind);
        EXPECT_EQ(RecorderLog(), c.recorder) << c.kind << " " << c.answer;
        EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"NeutralMode 0"})) << c.kind << " " << c.answer;
    }
}

TEST_F(SpacingCommandsTest, AFailureLeavesNoModeSetAndPassesOn) {
    // The saved values cannot be read after the dialog: the lump, the redraw and the neutral mode
    // are put back, the selection ended and the history hidden.
    kelto::ClearProcedureLibraries();
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
    ranges_->refusals = {0};
    EXPECT_THROW(SetSpacingAttribute(u"c", 0, 1), kelto::CMacroException);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 3 {3} - - - - 252", u"empty?", u"dialog Indent -",
                                  u"repeat c=IndentSet", u"end ranges 1", u"hide history"}));
    EXPECT_EQ(ranges_->log,
              (Log{u"IsExecutable 252", u"NeutralMode 1", u"Lump 0", u"AutoRedraw 1", u"NeutralMode 0"}));
    kelto::ResetMacroError();

    RecorderLog().clear();
    ranges_->log.clear();
    SetRangeAnswers({1});
    EXPECT_THROW(LineLength(u"c"), kelto::CMacroException);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 3 {3} - - - - -", u"empty?", u"dialog 行文字 -",
                                  u"end ranges 1", u"hide history"}));
    EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"Lump 0", u"AutoRedraw 1", u"NeutralMode 0"}));
    kelto::ResetMacroError();

    // An unknown kind is refused before anything is shown.
    RecorderLog().clear();
    EXPECT_THROW(SetSpacingAttribute(u"c", 0, 3), kelto::CMacroException);
    EXPECT_TRUE(RecorderLog().empty());
}

TEST_F(SpacingCommandsTest, TheLineLengthSettlesTheRangesBeforeItsDialog) {
    struct Case {
        int32_t count;
        bool empty;
        int32_t refusal;
        std::vector<int32_t> rangeAnswers;
        int32_t dialog;
        Log recorder;
        Log ranges;
    };
    const Case cases[] = {
        {0, false, 0, {0}, 0,
         {u"history c", u"key table 706", u"ranges 3 {3} - - - - - - - - - -", u"end ranges 1", u"hide history"}, {}},
        {0, false, 0, {1}, 0,
         {u"history c", u"key table 706", u"ranges 3 {3} - - - - - - - - - -", u"dialog 行文字 -", u"wait 1",
          u"hide wait", u"end ranges 1", u"hide history"},
         {u"NeutralMode 1", u"AutoRedraw 0", u"AutoRedraw 1", u"NeutralMode 0"}},
        {2, false, 16847000, {1}, 0,
         {u"history c", u"ranges 3 {3} - - - - -", u"error 16847000", u"end ranges 1", u"hide history"},
         {u"IsExecutable 258"}},
        {1, true, 0, {1}, 0, {u"history c", u"ranges 3 {3} - - - - -", u"empty?", u"end ranges 1", u"hide history"}, {}},
        {1, false, 0, {1}, 1,
         {u"history c", u"ranges 3 {3} - - - - -", u"empty?", u"dialog 行文字 -", u"end ranges 1", u"hide history"},
         {u"NeutralMode 1", u"NeutralMode 0"}},
    };
    for (const Case& c : cases) {
        Reset(c.count, c.rangeAnswers);
        SetSavedValues({u"120", u"3.5", std::nullopt, u"0"});
        SetEmptyRange(c.empty);
        ranges_->refusal = c.refusal;
        SetDialogAnswers({c.dialog});
        LineLength(u"c");
        EXPECT_EQ(RecorderLog(), c.recorder) << c.count << " " << c.dialog;
        // The fake collection holds the ranges selected: none here.
        EXPECT_EQ(ranges_->log, c.ranges) << c.count << " " << c.dialog;
    }
}

}  // namespace
}  // namespace klib::test
