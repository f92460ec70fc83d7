// Ruby over every occurrence: one call of the control in a full view without questions, the
// occurrence walk with its questions and marks otherwise, the report and the record.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/format/ruby_all_occurrences.h"
#include "tests/library/format/ruby_commands_test_base.h"

namespace klib::test {
namespace {

using Occurrence = CRubyDocumentFixture::Occurrence;

// Adds to the base set-up a saved dialog with a fixed ruby and base text. A test calls Ask() first
// and then overrides single answers, because Ask() sets the dialog answer and the start point
// anew.
class RubyAllOccurrencesTest : public RubyCommandsTestBase {
protected:
    // "Ruby02": ruby text, base text, spreading, position, confirm, mode.
    void Ask(const char16_t* confirm, const char16_t* mode) {
        // The order matters: the record line numbers these values 1 to 6, so confirm appears as 5=
        // and mode as 6=.
        SetSavedValues({u"かんじ", u"漢字", u"0", u"1", confirm, mode});
        SetDialogAnswers({0});
        RubyAnswers().points = {1};
    }
    // Counts lines equal to the whole text, not lines that start with it, so "set ruby かんじ 0 1"
    // does not count the longer call that also carries the base text.
    static int Count(const std::u16string& line) {
        return static_cast<int>(std::count(RecorderLog().begin(), RecorderLog().end(), line));
    }
};

TEST_F(RubyAllOccurrencesTest, WithoutQuestionsTheControlChangesTheWholeDocumentAtOnce) {
    Ask(u"0", u"2");
    SetRecording(true);
    // The control's answer to the single call is what gets reported: 4 here becomes NUM=4,
    // although there is one "set ruby" line and no search.
    document_->setRubyAnswer = 4;
    SetAllRuby(u"一括ルビ");
    EXPECT_EQ(RecorderLog(),
              (RubyLog{u"history 一括ルビ", u"undo 1", u"key table 706", u"exist range?", u"dialog Ruby02 -", u"dispel",
                       u"release", u"key table 704",
                       u"point ふりがな設定の開始位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ) 1", u"dispel", u"wait cursor",
                       u"redraw 0", u"set ruby かんじ 漢字 0 1 2", u"redraw 1", u"release", u"report 16978346 NUM=4",
                       u"record 756 1=かんじ 2=漢字 3=0 4=1 5=0 6=2", u"hide right", u"key table 1", u"hide history",
                       u"undo 0"}));
}

TEST_F(RubyAllOccurrencesTest, ARestrictedViewWalksTheOccurrencesPassingOverMarkedRubies) {
    Ask(u"0", u"1");
    RubyAnswers().edition = 2;
    document_->restrictedView = 1;
    // The second occurrence has a ruby that is already marked as searched; the first and third
    // have unmarked ones.
    document_->occurrences = {Occurrence{false, false}, Occurrence{true, true}, Occurrence{true, false}};
    SetAllRuby(u"一括ルビ");
    EXPECT_EQ(Count(u"point ふりがなを付ける開始場所をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ) 1"), 1);
    EXPECT_EQ(Count(u"question 16978344 - 1"), 0);
    // Mode 1 cancels and sets at the two occurrences not marked; the marked one is passed over
    // and the search after it starts there.
    EXPECT_EQ(Count(u"cancel ruby"), 2);
    EXPECT_EQ(Count(u"set ruby かんじ 0 1"), 2);
    EXPECT_EQ(Count(u"search 漢字 0 0 0 1"), 1);
    // Three occurrences take four searches, one with 0 and three with 1 as the third number. The
    // fourth moves the fixture past the end of the list, where GetStatus turns false and the walk
    // ends.
    EXPECT_EQ(Count(u"search 漢字 0 0 1 1"), 3);
    EXPECT_EQ(Count(u"report 16978346 NUM=2"), 1);
}

// Answer 5 applies the change, 6 skips the occurrence and 2 stops the walk. Stopping before any
// change reports 16978350 and records nothing, whereas stopping after one change still reports
// NUM=1 and records.
TEST_F(RubyAllOccurrencesTest, QuestionsApplySkipOrStop) {
    struct Case {
        const char* what;
        const char16_t* mode;
        std::vector<int32_t> answers;
        int changes;
        const char16_t* last;
        bool recorded;
    };
    const Case cases[] = {
        {"apply, skip, apply", u"2", {5, 6, 5}, 2, u"report 16978346 NUM=2", true},
        {"stopped at once", u"2", {2}, 0, u"report 16978350", false},
        {"stopped after one", u"2", {5, 2}, 1, u"report 16978346 NUM=1", true},
        {"removal, nothing here", u"3", {}, 0, u"report 16978349", true},
    };
    for (const Case& c : cases) {
        // Count() reads the whole log, so lines left from the previous case would be added to this
        // one.
        RecorderLog().clear();
        SetRecording(true);
        Ask(u"1", c.mode);
        RubyAnswers().questions = c.answers;
        // This setting still holds after the loop, where the last walk logs "cancel ruby" and then
        // "set ruby": a cancel that answers false does not keep the new ruby from being set.
        document_->cancelRubyAnswer = false;  // no ruby stands at any occurrence
        document_->occurrences = {Occurrence{}, Occurrence{}, Occurrence{}};
        SetAllRuby(u"一括ルビ");
        EXPECT_EQ(Count(u"set ruby かんじ 0 1"), c.changes) << c.what;
        EXPECT_EQ(Count(c.last), 1) << c.what;
        EXPECT_EQ(Count(u"record 756 1=かんじ 2=漢字 3=0 4=1 5=1 6=" + std::u16string(c.mode)), c.recorded ? 1 : 0) << c.what;
        EXPECT_EQ(RecorderLog().back(), u"undo 0") << c.what;
    }
    // The occurrence is shown clear of the question's box.
    EXPECT_EQ(Count(u"box 16978345 - 1"), 0);
    RecorderLog().clear();
    Ask(u"1", u"1");
    RubyAnswers().questions = {5};
    document_->occurrences = {Occurrence{}};
    SetAllRuby(u"一括ルビ");
    EXPECT_EQ(LogFrom(u"box"), (RubyLog{u"box 16978344 - 1", u"jump 1 10 20 30 40", u"question 16978344 - 1", u"select",
                                         u"item 1", u"cursor to 1 1 3", u"cancel ruby", u"set ruby かんじ 0 1", u"release",
                                         u"search 漢字 0 0 1 1", u"release", u"report 16978346 NUM=1",
                                         u"record 756 1=かんじ 2=漢字 3=0 4=1 5=1 6=1", u"hide right",
                                         u"key table 1", u"hide history", u"undo 0"}));
}

TEST_F(RubyAllOccurrencesTest, ASearchThatComesBackToAnOccurrenceEndsTheWalk) {
    Ask(u"0", u"3");
    document_->restrictedView = 1;
    document_->occurrences = {Occurrence{true, false}, Occurrence{true, false}};
    // The second search finds searches_ equal to 1 and leaves found_ at 0, so page, row and column
    // repeat those of the first occurrence. The walk must stop there with one removal instead of
    // going round for ever.
    document_->repeatAt = 1;
    SetAllRuby(u"一括ルビ");
    EXPECT_EQ(Count(u"cancel ruby"), 1);
    EXPECT_EQ(Count(u"report 16978347 NUM=1"), 1);
}

TEST_F(RubyAllOccurrencesTest, NothingChangesWhenTheRangeDialogOrStartPointSayNo) {
    struct Case {
        const char* what;
        bool range;
        std::vector<int32_t> refusing;
        int32_t dialog;
        int32_t point;
    };
    // Each case gives one refusing answer: range 1 is refused by its check, the dialog returns 1
    // instead of 0, or the start point returns 0 instead of 1.
    const Case cases[] = {
        {"range refused", true, {1}, 0, 1},
        {"dialog cancelled", true, {}, 1, 1},
        {"start point cancelled", false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        RecorderLog().clear();
        Ask(u"0", u"1");
        RubyAnswers().existRange = c.range;
        RubyAnswers().refusingRanges = c.refusing;
        // Set after Ask(), which would otherwise put the accepting point back.
        RubyAnswers().points = {c.point};
        SetDialogAnswers({c.dialog});
        SetAllRuby(u"一括ルビ");
        EXPECT_EQ(Count(u"set ruby かんじ 漢字 0 1 1"), 0) << c.what;
        // The marked ranges are ended only where a range existed, even though the command gave up
        // early.
        EXPECT_EQ(Count(u"end ranges 1"), c.range ? 1 : 0) << c.what;
        // The undo group must be closed on each of these early exits too, as the last thing
        // logged.
        EXPECT_EQ(RecorderLog().back(), u"undo 0") << c.what;
    }
}

TEST_F(RubyAllOccurrencesTest, TheViewIsRestrictedOnlyOutsideScreenTypeTwo) {
    EXPECT_EQ(IsRestrictedView(), 0);
    document_->restrictedView = 1;
    EXPECT_EQ(IsRestrictedView(), 1);
    // restrictedView stays 1 here, so the 0 that follows comes from the screen type alone.
    document_->screenType = 2;
    EXPECT_EQ(IsRestrictedView(), 0);
}

}  // namespace
}  // namespace klib::test
