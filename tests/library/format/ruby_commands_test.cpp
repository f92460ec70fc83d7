// The ruby commands over marked ranges and at a pointed place: the dialog once per range (only
// the first while recording), the refusals, the change of a ruby that writes only what differs,
// and the cancel that records even when the query was cancelled.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/format/ruby_commands.h"
#include "tests/library/format/ruby_commands_test_base.h"

namespace klib::test {
namespace {

class RubyCommandsTest : public RubyCommandsTestBase {
protected:
    RubyCommandsTest() { SetSavedValues({u"0", u"2", std::nullopt, u"かんじ"}); }

    static int Count(const std::u16string& line) {
        return static_cast<int>(std::count(RecorderLog().begin(), RecorderLog().end(), line));
    }
};

TEST_F(RubyCommandsTest, EachOfThreeRangesGetsItsOwnDialogAndRuby) {
    document_->count = 3;
    SetRangeAnswers({1});
    SetDialogAnswers({0, 1, 0});
    SetRubyOnRanges(u"ルビ");
    EXPECT_EQ(RecorderLog().front(), u"history ルビ");
    EXPECT_EQ(RecorderLog()[1], u"key table 706");
    EXPECT_EQ(RecorderLog()[2], u"ranges 1 {1} - - - - 2 - - - - 0");
    EXPECT_EQ(Count(u"dialog Ruby01 -"), 3);
    // The second dialog was cancelled: two rubies, each after its own range's check.
    EXPECT_EQ(Count(u"set ruby かんじ 0 2"), 2);
    EXPECT_EQ(LogFrom(u"range 2"), (RubyLog{u"range 2", u"dialog Ruby01 -", u"range 3", u"dialog Ruby01 -", u"item 3",
                                             u"check 2 3", u"set ruby かんじ 0 2", u"end ranges 1", u"key table 1",
                                             u"hide history"}));
    EXPECT_EQ(Count(u"status 1"), 1);
}

TEST_F(RubyCommandsTest, WhileRecordingOnlyTheFirstRangeIsSetAndRecorded) {
    document_->count = 3;
    SetRecording(true);
    SetRangeAnswers({1});
    SetRubyOnRanges(u"ルビ");
    EXPECT_EQ(RecorderLog()[2], u"ranges 1 {1} - - 1 - 2 - - - - 0");
    EXPECT_EQ(Count(u"dialog Ruby01 -"), 1);
    EXPECT_EQ(LogFrom(u"set ruby"),
              (RubyLog{u"set ruby かんじ 0 2", u"record 753 2=かんじ 3=0 4=2", u"release", u"end ranges 1", u"key table 1",
                       u"hide history"}));

    // Spread over the base text, the position is not recorded.
    RecorderLog().clear();
    SetSavedValues({u"1", u"2", std::nullopt, u"よみ"});
    SetRangeAnswers({1});
    SetRubyOnRanges(u"ルビ");
    EXPECT_EQ(Count(u"record 753 2=よみ 3=1"), 1);
}

TEST_F(RubyCommandsTest, RefusalsLeaveTheRangesWithoutRuby) {
    struct Case {
        const char* what;
        bool advanced;
        int32_t rangesRefusal;
        std::vector<int32_t> refusingRanges;
        int dialogs;
        int rubies;
    };
    const Case cases[] = {
        {"the whole selection refused", true, 0x1010FA0, {}, 0, 0},
        {"one marked range passed over", true, 0, {2}, 1, 1},
        {"a range refused after its dialog", false, 0, {1}, 2, 1},
    };
    for (const Case& c : cases) {
        RecorderLog().clear();
        document_->count = 2;
        document_->refusal = c.rangesRefusal;
        RubyAnswers().advanced = c.advanced;
        RubyAnswers().refusingRanges = c.refusingRanges;
        SetRangeAnswers({1});
        SetRubyOnRanges(u"ルビ");
        EXPECT_EQ(Count(u"dialog Ruby01 -") , c.dialogs) << c.what;
        EXPECT_EQ(Count(u"set ruby かんじ 0 2"), c.rubies) << c.what;
        EXPECT_EQ(Count(u"error 16846752 - 2"), c.rangesRefusal != 0 ? 1 : 0) << c.what;
        EXPECT_EQ(RecorderLog().back(), u"hide history") << c.what;
    }
    // A cancelled range query sets nothing.
    RecorderLog().clear();
    SetRangeAnswers({0});
    SetRubyOnRanges(u"ルビ");
    EXPECT_EQ(Count(u"dialog Ruby01 -"), 0);
}

TEST_F(RubyCommandsTest, TheChangeAsksForAPlaceUntilOneHasRuby) {
    document_->rubyAfter = 2;
    RubyAnswers().points = {1, 1, 1};
    SetDialogAnswers({0});
    SetSavedValues({u"1", u"1", std::nullopt, u"かな"});
    ChangeRuby(u"ルビ変更");
    EXPECT_EQ(Count(u"point - - - - -"), 1);
    EXPECT_EQ(Count(u"point - 1"), 2);
    EXPECT_EQ(Count(u"key table 704"), 3);
    // Text and spreading changed, the position (1) not: two puts in one undo group, then 750.
    EXPECT_EQ(LogFrom(u"status 2"), (RubyLog{u"status 2", u"dialog Ruby01 -", u"undo 1", u"put String かな",
                                              u"put EvenlySpacing 1", u"undo 0", u"hide history"}));

    // Nothing changed in the dialog: no put, but the undo group and the record.
    RecorderLog().clear();
    SetRecording(true);
    document_->rubyAfter = 0;
    RubyAnswers().points = {1};
    SetDialogAnswers({0});
    ChangeRuby(u"ルビ変更");
    EXPECT_EQ(LogFrom(u"undo 1"), (RubyLog{u"undo 1", u"undo 0", u"record 750 1=かな 2=1 3=1", u"hide history"}));
}

TEST_F(RubyCommandsTest, TheChangeEndsWithoutRubyWhenThePlaceQueryIsCancelled) {
    document_->rubyAfter = -1;
    RubyAnswers().points = {1, 1};
    ChangeRuby(u"ルビ変更");
    EXPECT_EQ(Count(u"point - 1"), 2);
    EXPECT_EQ(Count(u"dialog Ruby01 -"), 0);
    EXPECT_EQ(RecorderLog().back(), u"hide history");

    // From a shortcut menu the cursor's place is taken at once and key table 1 comes back.
    RecorderLog().clear();
    RubyAnswers().shortcut = true;
    document_->rubyAfter = 0;
    SetDialogAnswers({1});
    ChangeRuby(u"ルビ変更");
    EXPECT_EQ(Count(u"point - - - - -"), 0);
    EXPECT_EQ(LogFrom(u"status 2"), (RubyLog{u"status 2", u"dialog Ruby01 -", u"key table 1", u"hide history"}));
}

TEST_F(RubyCommandsTest, TheCancelRemovesRubyRangeByRangeOrAtTheCursor) {
    document_->count = 2;
    RubyAnswers().directQueries = {1};
    CancelRubyCommand(u"ルビ解除");
    EXPECT_EQ(RecorderLog()[2], u"direct ranges 1 {1,2,3,4,5} 0 0 2 260 0 0 '' 1 0");
    EXPECT_EQ(LogFrom(u"wait cursor"), (RubyLog{u"wait cursor", u"wait 1", u"item 1", u"cancel ruby", u"item 2",
                                                 u"cancel ruby", u"hide wait", u"end ranges 1", u"hide history"}));

    // Ended without a range: at the cursor through Edit.
    RecorderLog().clear();
    RubyAnswers().directQueries = {3};
    CancelRubyCommand(u"ルビ解除");
    EXPECT_EQ(LogFrom(u"advanced?"), (RubyLog{u"advanced?", u"cancel ruby", u"end ranges 1", u"hide history"}));

    // Refused over the marked ranges: nothing removed, key table 1 back.
    RecorderLog().clear();
    RubyAnswers().directQueries = {1};
    RubyAnswers().advanced = true;
    document_->refusal = 0x1010FA0;
    CancelRubyCommand(u"ルビ解除");
    EXPECT_EQ(Count(u"cancel ruby"), 0);
    EXPECT_EQ(LogFrom(u"executable?"),
              (RubyLog{u"executable? 260", u"error 16846752 - 2", u"end ranges 1", u"key table 1", u"hide history"}));
}

TEST_F(RubyCommandsTest, TheCancelRecordsEvenWhenTheQueryWasCancelled) {
    SetRecording(true);
    for (const int32_t answer : {0, 1, 3}) {
        RecorderLog().clear();
        RubyAnswers().directQueries = {answer};
        CancelRubyCommand(u"ルビ解除");
        EXPECT_EQ(Count(u"record 753 1=0"), 1) << answer;
    }
}

TEST_F(RubyCommandsTest, AFailingMemberShowsTheControlsLastError) {
    // No Document: the change stops before its place query, restores key table 1 and reports.
    kelto::ClearGlobalObjects();
    kelto::RegisterGlobalObject(u"Ranges", part_);
    ChangeRuby(u"ルビ変更");
    EXPECT_EQ(RecorderLog(), (RubyLog{u"key table 1", u"last error", u"hide history"}));
}

}  // namespace
}  // namespace klib::test
