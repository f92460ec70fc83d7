// The decoration commands' frame: marked ranges first or the dialog first, the dialog's answer,
// the Delete key's forced cancel, the refusal over several ranges and the grouped application.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/format/decoration_commands.h"
#include "tests/library/format/status_slots_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// Decorate takes a name, a flag that is 0 to show the dialog and 1 to go on without it, and the
// decoration's code. These tests follow one call through three logs: procedure calls, status slots
// and range changes. Recording is not switched on, so no record lines appear.
class DecorationCommandsTest : public ::testing::Test {
protected:
    DecorationCommandsTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        for (const char16_t* name : {u"Ranges", u"Window", u"Cursor"}) kelto::RegisterGlobalObject(name, rangesPart_);
        Reset(1, {1});
    }
    ~DecorationCommandsTest() override {
        // Answers and registrations outlive the fixture object. The dialog answers in particular
        // are not touched by Reset, so they have to be cleared here.
        SetRangeAnswers({});
        SetEmptyRange(false);
        SetDialogAnswers({});
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    void Reset(int32_t count, const std::vector<int32_t>& rangeAnswers) {
        ranges_->count = count;
        ranges_->log.clear();
        RecorderLog().clear();
        StatusSlotLog().clear();
        SetRangeAnswers(rangeAnswers);
        // The last two values are 0, so the saved dialog data asks for setting and not for
        // cancelling. As Reset puts these back, a test with values of its own must save them after
        // calling it.
        SetSavedValues({std::nullopt, std::nullopt, u"0", u"0"});
    }

    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

TEST_F(DecorationCommandsTest, MarkedRangesGetTheConfirmedDialogsValuesAndTheRepeatRecord) {
    Decorate(u"太字", 0, 2);
    EXPECT_EQ(RecorderLog(), (Log{u"history 太字", u"ranges 1 {1} - - - - 263", u"empty?", u"dialog 強調 -",
                                  u"repeat 太字=xvlTLBold", u"wait 1", u"hide wait", u"end ranges 1", u"hide history"}));
    EXPECT_EQ(StatusSlotLog(), (Log{u"data 強調"}));
    // NeutralMode encloses the change when the dialog was shown for one range. The direct calls
    // below have two ranges and use redraw and lump calls instead.
    EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"1 put Bold 1", u"NeutralMode 0"}));

    // Twice: the same, no toggle; direct over two ranges: no dialog, grouped.
    Reset(2, {1});
    Decorate(u"太字", 1, 2);
    EXPECT_EQ(ranges_->log, (Log{u"AutoRedraw 0", u"Lump 2", u"1 put Bold 1", u"2 put Bold 1", u"Lump 0", u"AutoRedraw 1"}));
    Reset(2, {1});
    Decorate(u"太字", 1, 2);
    EXPECT_EQ(ranges_->log, (Log{u"AutoRedraw 0", u"Lump 2", u"1 put Bold 1", u"2 put Bold 1", u"Lump 0", u"AutoRedraw 1"}));
}

TEST_F(DecorationCommandsTest, TheDeleteKeyCancelsWhateverTheDialogSaid) {
    Reset(1, {101});
    Decorate(u"x", 1, 2);
    // The saved flags are still 0, so the 0 put here comes from answer 101 alone. One range
    // without a dialog needs neither NeutralMode nor grouping.
    EXPECT_EQ(ranges_->log, (Log{u"1 put Bold 0"}));
    Reset(1, {101});
    SetSavedValues({u"3", u"255", u"0", u"0"});
    Decorate(u"x", 1, 13);
    // Code 13 is a line kind, so its cancel puts the standard mode with 2 1, although a kind of 3
    // and a colour of 255 had been saved.
    EXPECT_EQ(ranges_->log, (Log{u"1 put UnderLine 2 1"}));
    EXPECT_EQ(StatusSlotLog(), (Log{u"data Underline"}));
}

TEST_F(DecorationCommandsTest, NothingIsAppliedWhenTheRangesOrTheDialogSayNo) {
    struct Case {
        const char* what;
        int32_t code;
        int32_t count;
        bool empty;
        int32_t dialog;
        int32_t refusal;
        int32_t rangeAnswer;
        Log calls;
    };
    // The rows stop at different points. An empty range and a refusal end before the dialog.
    // Dialog answer 1 still stores an empty repeat and ends the ranges, while answer 2 does
    // neither. Range answer 3 gets as far as a confirmed dialog and a full repeat entry, but no
    // wait begins.
    const Case cases[] = {
        {"empty range", 2, 1, true, 0, 0, 1, {u"history c", u"ranges 1 {1} - - - - 263", u"empty?", u"end ranges 1", u"hide history"}},
        {"cancelled", 2, 1, false, 1, 0, 1,
         {u"history c", u"ranges 1 {1} - - - - 263", u"empty?", u"dialog 強調 -", u"repeat c=-", u"end ranges 1",
          u"hide history"}},
        {"other answer", 2, 1, false, 2, 0, 1,
         {u"history c", u"ranges 1 {1} - - - - 263", u"empty?", u"dialog 強調 -", u"hide history"}},
        {"refused rotation", 10, 2, false, 0, 5, 1,
         {u"history c", u"ranges 1 {1} - - - - 263", u"empty?", u"error 5", u"end ranges 1", u"hide history"}},
        {"range not marked", 2, 1, false, 0, 0, 3,
         {u"history c", u"ranges 1 {1} - - - - 263", u"empty?", u"dialog 強調 -", u"repeat c=xvlTLBold",
          u"end ranges 1", u"hide history"}},
    };
    for (const Case& c : cases) {
        Reset(c.count, {c.rangeAnswer});
        SetEmptyRange(c.empty);
        SetDialogAnswers({c.dialog});
        // Set for each row, since Reset does not clear it and the refusal of one row would
        // otherwise reach the next.
        ranges_->refusal = c.refusal;
        Decorate(u"c", 0, c.code);
        EXPECT_EQ(RecorderLog(), c.calls) << c.what;
        // The log need not be empty, as other calls on the object may be noted; what matters is
        // that no attribute was put.
        for (const std::u16string& line : ranges_->log) EXPECT_EQ(line.find(u"put"), std::u16string::npos) << c.what;
    }
}

TEST_F(DecorationCommandsTest, WithNothingMarkedTheDialogComesFirstThenTheRangeQuery) {
    Reset(0, {1});
    SetSavedValues({u"2", std::nullopt, u"0", u"0"});
    Decorate(u"上線", 0, 8);
    // The dialog now stands before the range query, and there is no "empty?" question. The last
    // argument of the query is 1 here and 0 for the rotation below.
    EXPECT_EQ(RecorderLog(), (Log{u"history 上線", u"dialog UpprLine -", u"keys 540 OpenUpperLineDialog",
                                  u"ranges 1 {1,2,5} 0 0 0 1 263 - - - - 1", u"wait 1", u"hide wait",
                                  u"end ranges 1", u"hide history"}));
    // The pending display and the applier read "UpperLine"; the display is hidden at the end.
    EXPECT_EQ(StatusSlotLog().front(), u"hide FUNC2_2");
    EXPECT_EQ(std::count(StatusSlotLog().begin(), StatusSlotLog().end(), u"data UpperLine"), 2);
    EXPECT_EQ(StatusSlotLog().back(), u"hide LINE");
    EXPECT_TRUE(ranges_->log.empty());  // no range in the fake collection: nothing to change

    // Rotation asks for its range with continuation 2 and no forced range.
    Reset(0, {0});
    Decorate(u"r", 1, 10);
    // Without the dialog the query moves up from the fourth entry of the log to the third.
    EXPECT_EQ(RecorderLog()[2], u"ranges 1 {1,2,5} 0 0 2 1 263 - - - - 0");
}

TEST_F(DecorationCommandsTest, ReopeningShowsTheDialogAndThePendingDecorationOnlyWhenConfirmed) {
    OpenCharAttributeDialogPage(9);
    // Opening a page logs the dialog alone, with no history display and no range query, so nothing
    // can be applied from here. With no answer scripted the dialog counts as confirmed.
    EXPECT_EQ(RecorderLog(), (Log{u"dialog 文字色 -"}));
    EXPECT_FALSE(StatusSlotLog().empty());
    // Empties the status log filled by the confirmed page, so that finding it empty below speaks
    // for the cancelled one.
    Reset(1, {});
    SetDialogAnswers({1});
    OpenCharAttributeDialogPage(9);
    EXPECT_TRUE(StatusSlotLog().empty());
    // Code 14 has no page, and asking for it raises a macro exception.
    EXPECT_THROW(OpenCharAttributeDialogPage(14), kelto::CMacroException);
}

}  // namespace
}  // namespace klib::test
