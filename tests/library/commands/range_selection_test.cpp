// The range selection over a stand-in host: the notices' answers, the query with ranges present,
// a selection that the user ends, cancels or tries to continue against the rule, the range
// units, the guidance texts and the end of a range command.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/commands/command_state.h"
#include "library/commands/range_notices.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/range_units.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/commands/selection_host_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

class RangeSelectionTest : public ::testing::Test {
protected:
    RangeSelectionTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRangeProceduresFixture));
        for (const char16_t* name :
             {u"Document", u"Ranges", u"Cursor", u"Window", u"WorkPlace", u"StatusBar", u"KeltoStatus", u"Keys"}) {
            kelto::RegisterGlobalObject(name, hostPart_);
        }
        ResetSelectionState();
        ClearCommandState();
        ProcedureLog().clear();
        SetRecording(false);
    }
    ~RangeSelectionTest() override {
        ResetSelectionState();
        ClearCommandState();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    bool Logged(const std::u16string& line) const {
        return std::find(host_->log.begin(), host_->log.end(), line) != host_->log.end();
    }
    int Waits() const {
        return static_cast<int>(std::count_if(host_->log.begin(), host_->log.end(),
                                              [](const std::u16string& line) { return line.starts_with(u"wait"); }));
    }

    CSelectionHostFixture* host_ = new CSelectionHostFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
};

TEST_F(RangeSelectionTest, RangeStatusNoticesAnswerOnlyWhileRangesAreChosen) {
    struct Case {
        int32_t status;
        std::optional<int32_t> answer;
    };
    const Case cases[] = {{1, 1}, {6, 1}, {8, 1}, {51, 1}, {2, 1}, {3, 2}, {7, 0}, {0, 0},
                          {4, 100}, {5, std::nullopt}, {9, std::nullopt}, {52, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(RangeStatusAnswer(c.status), c.answer) << c.status;

    // Backspace while recording and the Delete key only where it ends ranges at a fixed start.
    SetRecording(true);
    EXPECT_EQ(RangeStatusAnswer(4), std::nullopt);
    SetRecording(false);
    SelectionState().delKeyEnabled = 1;
    host_->rangeState = range_state::kStartFixed;
    EXPECT_EQ(RangeStatusAnswer(5), 101);

    // Outside range selection nothing is put; inside, the answer ends the wait.
    NoticeRangeStatusChanged(1);
    EXPECT_TRUE(host_->log.empty());
    SelectionState().parbFunctionMode = parb_mode::kRangeSelection;
    NoticeRangeStatusChanged(3);
    FunctionPressForRange(307);
    EXPECT_EQ(host_->log, (Log{u"REVOLVE 2", u"REVOLVE 307"}));
}

TEST_F(RangeSelectionTest, RangesPresentAreTakenAtOnceAndRestoredOrReleasedAtTheEnd) {
    host_->selection = true;
    kelto::CMacroValue type;
    type.SetLong(263);
    RangeQuery query;
    query.commandType = &type;
    EXPECT_EQ(PluralRangeCore(query), kRangeAnswerFixed);
    EXPECT_EQ(Waits(), 0);
    EXPECT_TRUE(Logged(u"ADD 11"));  // the plain selection as a range of its own kind
    EXPECT_EQ(SelectionState().advancedRange, 1);
    EXPECT_EQ(SelectionState().commandType.ToLong(), 0);
    EXPECT_EQ(SelectionState().parbFunctionMode, 0);

    // Key assignment 0: the taken ranges are released, the "RANGE" slot stays, the undo group ends.
    host_->log.clear();
    PluralRangeEnd(1);
    EXPECT_EQ(host_->log, (Log{u"RELEASE", u"GROUPUNDOSTORAGE 0"}));
}

TEST_F(RangeSelectionTest, ASelectionEndsWithItsAnswer) {
    // The end fixed but nothing added: no range, answer 3.
    host_->addKeeps = false;
    host_->waitAnswers = {1};
    RangeQuery query;
    EXPECT_EQ(PluralRangeCore(query), kRangeAnswerNoRange);
    EXPECT_EQ(SelectionState().parbFunctionMode, parb_mode::kNormal);
    EXPECT_TRUE(Logged(u"RANGEMODE 1"));
    EXPECT_TRUE(Logged(u"RANGEMODE 0"));

    // A range marked: answer 1, one range.
    host_->addKeeps = true;
    host_->waitAnswers = {1};
    EXPECT_EQ(PluralRangeCore(query), kRangeAnswerFixed);
    EXPECT_EQ(host_->count, 1);

    // Cancelled: the ranges released with 2 and the query's result 1 kept for macros.
    host_->log.clear();
    host_->count = 0;
    host_->waitAnswers = {0};
    EXPECT_EQ(PluralRangeCore(query), kRangeAnswerCancel);
    EXPECT_TRUE(Logged(u"RELEASE 2"));
    kelto::CMacroArgs none(0);
    kelto::CMacroValue result;
    GetQueryResultProcedure(none, result);
    EXPECT_EQ(result.ToLong(), 1);
}

TEST_F(RangeSelectionTest, ContinuingAgainstTheRuleWaitsAgainAndTwoRangesCount) {
    // Continuation refused (rule 1): the answer 2 waits again, the next 1 ends with one range.
    RangeQuery query;
    query.continuationRule = 1;
    host_->waitAnswers = {2, 1};
    EXPECT_EQ(PluralRangeCore(query), kRangeAnswerFixed);
    EXPECT_EQ(Waits(), 2);
    EXPECT_EQ(SelectionState().rangeCount, 1);

    // Allowed: two ranges; the first starts at the cursor, the second's start is asked for.
    host_->log.clear();
    host_->count = 0;
    query.continuationRule = 0;
    host_->waitAnswers = {2, 1, 1};
    EXPECT_EQ(PluralRangeCore(query), kRangeAnswerFixed);
    EXPECT_EQ(Waits(), 3);
    EXPECT_EQ(SelectionState().rangeCount, 2);
    EXPECT_TRUE(Logged(u"ADD 2"));
}

TEST_F(RangeSelectionTest, AStartUnitOutsideTheListIsTheListsFirst) {
    host_->selection = true;
    RangeQuery query;
    query.startUnit = 4;
    query.allowedUnits = {2, 3};
    PluralRangeCore(query);
    EXPECT_EQ(SelectionState().startRangeUnit, 2);
    EXPECT_EQ(host_->unitRange, 2);
}

TEST_F(RangeSelectionTest, RangeUnitsChangeOnlyWhileRangesAreChosen) {
    EXPECT_EQ(ChangeRangeUnit(-1, u"罫線段落"), 0);  // not in range selection
    SelectionState().parbFunctionMode = parb_mode::kRangeSelection;
    struct Case {
        int32_t unit;
        const char16_t* name;
        int32_t expected;
    };
    const Case cases[] = {{-1, u"罫線段落", 11}, {-1, u"x", 1}, {-1, u"ﾌﾞﾛｯｸ", 5}, {3, u"", 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChangeRangeUnit(c.unit, c.name), c.expected);
        EXPECT_EQ(host_->unitRange, c.expected);
    }
    // The block unit is refused for a second range under rule 2; the unit stays.
    SelectionState().rangeCount = 1;
    SelectionState().invalidateContinuation = 2;
    EXPECT_EQ(ChangeRangeUnit(5, u""), 0);
    EXPECT_EQ(host_->unitRange, 3);
}

TEST_F(RangeSelectionTest, TheNextRangeUnitFollowsTheListAndEndsWhenNoneIsAllowed) {
    EXPECT_EQ(GetNextRangeUnit(), 1);  // outside range selection
    SelectionState().parbFunctionMode = parb_mode::kRangeSelection;
    SelectionState().rangeUnitList = {1, 2, 3};
    host_->unitRange = 3;
    EXPECT_EQ(GetNextRangeUnit(), 1);
    host_->unitRange = 1;
    EXPECT_EQ(GetNextRangeUnit(), 2);
    // Only the block unit listed, refused in a second range: the search ends with the document's.
    SelectionState().rangeUnitList = {5};
    SelectionState().rangeCount = 1;
    SelectionState().invalidateContinuation = 2;
    host_->unitRange = 5;
    EXPECT_EQ(GetNextRangeUnit(), 5);
}

TEST_F(RangeSelectionTest, RangeMessagesAreTheEditionsUnlessGiven) {
    kelto::CMacroValue result;
    const auto message = [&](int32_t n) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(n);
        GetRangeMessageProcedure(args, result);
        return TextOf(result);
    };
    EXPECT_EQ(message(0), u"");
    EXPECT_EQ(message(3), u"");
    EXPECT_EQ(message(1), u"始点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)");
    EXPECT_EQ(message(2), u"終点を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)");
}

}  // namespace
}  // namespace klib::test
