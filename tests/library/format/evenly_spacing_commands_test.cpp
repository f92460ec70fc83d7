// The evenly spacing commands: the width mode over the first marked range with its confirmed
// width recorded by kind, the cancelled mode, the pointed change and the cancel.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/format/evenly_spacing_commands.h"
#include "tests/library/format/ruby_commands_test_base.h"

namespace klib::test {
namespace {

// Runs the commands that set, change and cancel even spacing against a fake document and fake
// procedures that all write to one recorder log. A test first sets the answers the fakes will
// give, runs the command and compares the log, so the order of the steps is checked along with the
// steps. The log keeps growing between commands, so a test that runs a second one clears it first.
class EvenlySpacingCommandsTest : public RubyCommandsTestBase {
protected:
    // Compares whole lines, so "item 1" does not count "item 10". A count of 0 is how the tests
    // prove that a step was never reached.
    static int Count(const std::u16string& line) {
        return static_cast<int>(std::count(RecorderLog().begin(), RecorderLog().end(), line));
    }
};

TEST_F(EvenlySpacingCommandsTest, AConfirmedWidthIsRecordedByItsKindThenAppliedToTheFirstRange) {
    struct Case {
        std::optional<double> rel;
        std::optional<double> abs;
        const char16_t* record;
    };
    // One of the two widths is set in each case, and the second number of the record tells which:
    // 101 for a relative width, 1 for an absolute one.
    const Case cases[] = {
        {2.5, std::nullopt, u"record 554 1=2.5 2=101"},
        {std::nullopt, 3.0, u"record 554 1=3 2=1"},
    };
    for (const Case& c : cases) {
        RecorderLog().clear();
        SetRecording(true);
        SetRangeAnswers({1});
        // Two ranges are marked, yet the expected log holds item 1 alone: the width mode works on
        // the first.
        document_->count = 2;
        document_->unit->relWidth = c.rel;
        document_->unit->absWidth = c.abs;
        // The hook runs while the command waits in its revolve step and stands for the user
        // confirming the width. Without it the wait ends as a cancel, as in the next test.
        document_->duringRevolve = [] { RubyAnswers().rectUI = true; };
        SetEvenlySpacing(u"均等割付");
        // What is switched on is undone before the end: the greyed commands, function 13, key
        // table 706 and the help. The record comes before reflect, and the unit is deleted only
        // after both.
        EXPECT_EQ(RecorderLog(),
                  (RubyLog{u"history 均等割付", u"help 1", u"key table 706", u"ranges 5 {5} - - 1 - 1 - - - 0", u"dispel",
                           u"item 1", u"check 1 1", u"manager", u"grayout 137", u"keys 615 SetEvenlySpacingWidth",
                           u"rect command 1", u"function 13", u"guidance 割付範囲を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)",
                           u"rect ui 0", u"rect object <object>", u"revolve", c.record, u"reflect", u"delete",
                           u"function 1", u"ungrayout 137", u"release", u"end ranges 1", u"key table 1", u"help 0",
                           u"hide history"}));
    }
}

TEST_F(EvenlySpacingCommandsTest, ACancelledWidthModeDeletesTheUnitAndTellsTheMacro) {
    SetRangeAnswers({1});
    SetRecording(true);
    SetEvenlySpacing(u"均等割付");
    // After a cancel the unit is still deleted and the clean-up is the same, but there is no
    // reflect and no record although recording is on. "query result 1" is the line that tells the
    // macro.
    EXPECT_EQ(LogFrom(u"revolve"), (RubyLog{u"revolve", u"delete", u"query result 1", u"function 1", u"ungrayout 137",
                                             u"release", u"end ranges 1", u"key table 1", u"help 0", u"hide history"}));
    EXPECT_EQ(Count(u"reflect"), 0);

    // A refused range, or one the control gives no unit for, never enters the width mode.
    for (const bool refused : {true, false}) {
        RecorderLog().clear();
        SetRangeAnswers({1});
        RubyAnswers().refusingRanges = refused ? std::vector<int32_t>{1} : std::vector<int32_t>{};
        document_->managerMade = false;
        SetEvenlySpacing(u"均等割付");
        EXPECT_EQ(Count(u"grayout 137"), 0) << refused;
        // A refused range stops the command before it asks for the manager. In the second pass the
        // manager is asked for but not made, and the command gives up there.
        EXPECT_EQ(Count(u"manager"), refused ? 0 : 1) << refused;
        EXPECT_EQ(RecorderLog().back(), u"hide history") << refused;
    }
    // A cancelled range query neither.
    RecorderLog().clear();
    SetRangeAnswers({0});
    SetEvenlySpacing(u"均等割付");
    EXPECT_EQ(Count(u"dispel"), 0);
}

TEST_F(EvenlySpacingCommandsTest, TheWidthChangeAsksForAPlaceInAnEvenlySpacedRun) {
    // The first point is not yet in an evenly spaced run and the second is, so the key table and
    // the point appear twice, the second time with 1.
    document_->spacingAfter = 1;
    RubyAnswers().points = {1, 1};
    ChangeEvenlySpacingWidth(u"均等幅変更");
    EXPECT_EQ(RecorderLog(),
              (RubyLog{u"history 均等幅変更", u"release", u"help 1", u"shortcut?", u"key table 704", u"point - - - - -",
                       u"key table 704", u"point - 1", u"change rect 均等割付", u"help 0", u"hide history"}));

    // Cancelled while pointing: no change.
    RecorderLog().clear();
    // No point ever falls in a spaced run here. The first answer is accepted, the command asks
    // again, and the 0 then ends it.
    document_->spacingAfter = -1;
    RubyAnswers().points = {1, 0};
    ChangeEvenlySpacingWidth(u"均等幅変更");
    EXPECT_EQ(Count(u"change rect 均等割付"), 0);
    EXPECT_EQ(Count(u"point - 1"), 1);
}

TEST_F(EvenlySpacingCommandsTest, TheCancelWorksOnTheRangesOrAtTheCursorAndRecords) {
    SetRecording(true);
    document_->count = 2;
    // The answers are used in order, one per run. The 1 makes the first run go through both
    // ranges; the 3 makes the second cancel once at the cursor, with no item line.
    RubyAnswers().directQueries = {1, 3};
    CancelEvenlySpacingCommand(u"均等解除");
    EXPECT_EQ(RecorderLog(),
              (RubyLog{u"history 均等解除", u"key table 529", u"direct ranges 5 {1,2,3,4,5} 0 0 2 260 0 0 '' 1 0",
                       u"advanced?", u"item 1", u"cancel spacing", u"item 2", u"cancel spacing", u"end ranges 1",
                       u"hide history", u"record 552"}));
    RecorderLog().clear();
    CancelEvenlySpacingCommand(u"均等解除");
    EXPECT_EQ(LogFrom(u"advanced?"),
              (RubyLog{u"advanced?", u"cancel spacing", u"end ranges 1", u"hide history", u"record 552"}));
}

}  // namespace
}  // namespace klib::test
