// The select list over a document: levels that narrow the shown paragraphs (the ranges of key 1
// of the abstract-range table), their refusals, replay and cancel, and the lines the layout
// hides for them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/editing/para_cursor.h"
#include "control/find/found_span.h"
#include "control/find/select_list.h"
#include "control/find/text_scan_window.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/abstract_range_access.h"
#include "tests/control/find/search_fixture.h"

namespace vlk::test {
namespace {

constexpr int16_t kShown = CAbstractRangeTable::kPickedOut;

class SelectListTest : public SearchFixture {
protected:
    SelectListTest() {
        static_cast<void>(ranges.Bind(&document.control));
        // Paragraphs: 0-3 "りんご\r", 4-7 "みかん\r", 8-15 "りんごジュース\r", 16-17 "なし"; the end at 18.
        SetBody(u"りんご\rみかん\rりんごジュース\rなし");
    }
    CAbstractLevelTable& Levels() { return *document.Model().GetAbstractLevels(1); }
    std::optional<int32_t> Add(const std::u16string& text, bool useExpression = false) {
        CSearchOperation search = Operation();
        return CSelectList(root, Levels(), search).Add(text, useExpression);
    }
    std::optional<int32_t> Replay(int32_t level) {
        CSearchOperation search = Operation();
        return CSelectList(root, Levels(), search).Replay(level);
    }
    std::optional<int32_t> Cancel() {
        CSearchOperation search = Operation();
        return CSelectList(root, Levels(), search).Cancel();
    }
    // The shown ranges as start, end pairs.
    std::vector<std::pair<int32_t, int32_t>> Shown() {
        std::vector<std::pair<int32_t, int32_t>> shown;
        for (int32_t i = 0; i < ranges.RangeCount(kShown); ++i) {
            const AbstractRange* range = ranges.GetRange(i, kShown);
            shown.emplace_back(range->start, range->end);
        }
        return shown;
    }

    CAbstractRangeAccess ranges;
};

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Whether the first line of each paragraph (starting at 0, 4, 8 and 16) has no height.
std::vector<bool> ParagraphsWithoutHeight(CEditPublic& root) {
    std::vector<bool> hidden;
    CAAreaLayout* main = root.GetLayoutManager().GetMainArea();
    if (main == nullptr) return hidden;
    CALineTable& table = main->Table();
    for (const int32_t start : {0, 4, 8, 16}) {
        for (int32_t i = 0; i + 1 < table.LineCount(); ++i) {
            const CALayoutLine& line = *table.GetLine(i);
            if (line.StartPos() != start) continue;
            hidden.push_back((line.Flags & line_flag::kNoHeight) != 0);
            break;
        }
    }
    return hidden;
}

TEST_F(SelectListTest, EachLevelKeepsOnlyTheParagraphsThatAlsoMatchIt) {
    ASSERT_EQ(Add(u"りんご"), 0);
    EXPECT_EQ(Levels().GetCurrentLevel(), 1);
    EXPECT_EQ(Levels().GetLevelCount(), 1);
    EXPECT_TRUE(document.control.TestStatusFlag(select_list_code::kNarrowedStatusFlag));
    // The two paragraphs with their ends, and the end-of-text unit that stays shown.
    EXPECT_EQ(Shown(), (Ranges{{0, 3}, {8, 15}, {18, 18}}));

    ASSERT_EQ(Add(u"ジュース"), 0);
    EXPECT_EQ(Shown(), (Ranges{{8, 15}, {18, 18}}));
    EXPECT_EQ(Levels().GetCurrentLevel(), 2);
    EXPECT_EQ(*Levels().GetLevelString(2), u"ジュース");

    // A paragraph that matches only the new level is not shown again: "みかん" is hidden by level 1.
    EXPECT_EQ(Add(u"みかん"), select_list_code::kNoParagraphMatches);
    EXPECT_EQ(Levels().GetCurrentLevel(), 2);
    EXPECT_EQ(Levels().GetLevelCount(), 2);
    EXPECT_EQ(Levels().GetLevelString(3), nullptr);
    EXPECT_EQ(Shown(), (Ranges{{8, 15}, {18, 18}}));
}

// A found span is taken only when both its ends stand on laid-out lines of shown paragraphs;
// found places are reported by page, paragraph in the page and line.
TEST_F(SelectListTest, AFoundSpanIsTakenOnlyBetweenShownParagraphs) {
    ASSERT_EQ(Add(u"りんご"), 0);  // "みかん" (4-7) and "なし" (16-17) are hidden
    CTextStore& body = document.Body();
    CTextScanWindow window(body, &document.Model());
    window.Setup(0, -1);
    CParaCursor cursor(root.GetLayoutState());
    ASSERT_EQ(cursor.SelectText(0), 1);
    CFoundSpan spans(cursor, window);
    const struct {
        int32_t start, end;
        int32_t code;
    } cases[] = {
        {0, 2, kSpanTaken},         {8, 14, kSpanTaken},      {2, 0, kSpanReversed},
        {4, 6, kSpanStartHidden},   {0, 5, kSpanEndHidden},   {9, 16, kSpanEndHidden},
        {-1, 2, kSpanStartNotLaidOut},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spans.CheckMatchSpan(c.start, c.end), c.code) << c.start << "-" << c.end;
    }
    FoundPlace place;
    ASSERT_EQ(spans.GetPagePosition(9, place), 1);
    EXPECT_EQ(place.page, 0);
    EXPECT_EQ(place.paragraphInPage, 2);
    EXPECT_EQ(place.line, 0);
    EXPECT_EQ(spans.GetPagePosition(-5, place), 0);
    EXPECT_EQ(spans.SkipToLaidOutPos(9), 9);
}

TEST_F(SelectListTest, ReplayGoesBackToAStoredLevelAndZeroShowsEverything) {
    ASSERT_EQ(Add(u"りんご"), 0);
    ASSERT_EQ(Add(u"ジュース"), 0);
    EXPECT_EQ(Replay(2), 0);  // the current level: nothing to do
    ASSERT_EQ(Replay(1), 0);
    EXPECT_EQ(Shown(), (Ranges{{0, 3}, {8, 15}, {18, 18}}));
    EXPECT_EQ(Levels().GetLevelCount(), 2);
    ASSERT_EQ(Replay(0), 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(document.control.TestStatusFlag(select_list_code::kNarrowedStatusFlag));
    EXPECT_EQ(*Levels().GetLevelString(2), u"ジュース");  // the strings are kept
    ASSERT_EQ(Replay(2), 0);
    EXPECT_EQ(Shown(), (Ranges{{8, 15}, {18, 18}}));
    EXPECT_EQ(Replay(5), std::nullopt);  // no such level, no status: the empty value
}

TEST_F(SelectListTest, AddingAboveALowerCurrentLevelReplacesTheLevelsAboveIt) {
    ASSERT_EQ(Add(u"りんご"), 0);
    ASSERT_EQ(Add(u"ジュース"), 0);
    ASSERT_EQ(Replay(1), 0);
    // A failed level leaves the stored level 2 in place.
    EXPECT_EQ(Add(u"ぶどう"), select_list_code::kNoParagraphMatches);
    EXPECT_EQ(*Levels().GetLevelString(2), u"ジュース");
    EXPECT_EQ(Levels().GetLevelCount(), 2);
    ASSERT_EQ(Add(u"りんご"), 0);
    EXPECT_EQ(*Levels().GetLevelString(2), u"りんご");
    EXPECT_EQ(Levels().GetCurrentLevel(), 2);
}

TEST_F(SelectListTest, ALevelOrReplayStoppedWithEscLeavesTheShownParagraphsAsTheyWere) {
    ASSERT_EQ(Add(u"ご"), 0);
    const Ranges before = Shown();
    bool stopped = false;
    // Esc at each poll in turn, until the level runs through without one.
    for (int32_t escAt = 1; escAt < 100; ++escAt) {
        int32_t polls = 0;
        CSearchOperation search = Operation();
        search.SetEscPoll([&polls, escAt] { return ++polls == escAt; });
        const std::optional<int32_t> answer = CSelectList(root, Levels(), search).Add(u"ジュース", false);
        if (answer == 0) break;
        stopped = true;
        EXPECT_EQ(answer, search_code::kSearchStopped) << escAt;
        EXPECT_EQ(Shown(), before) << escAt;
        EXPECT_EQ(Levels().GetCurrentLevel(), 1) << escAt;
        EXPECT_EQ(Levels().GetLevelString(2), nullptr) << escAt;
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Levels().GetCurrentLevel(), 2);

    // A replay stopped half way stays at the level before.
    ASSERT_EQ(Replay(1), 0);
    stopped = false;
    for (int32_t escAt = 1; escAt < 100; ++escAt) {
        int32_t polls = 0;
        CSearchOperation search = Operation();
        search.SetEscPoll([&polls, escAt] { return ++polls == escAt; });
        const std::optional<int32_t> answer = CSelectList(root, Levels(), search).Replay(2);
        if (answer == 0) break;
        stopped = true;
        EXPECT_EQ(answer, search_code::kSearchStopped) << escAt;
        EXPECT_EQ(Shown(), before) << escAt;
        EXPECT_EQ(Levels().GetCurrentLevel(), 1) << escAt;
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Levels().GetCurrentLevel(), 2);
}

TEST_F(SelectListTest, TheTenthLevelIsRefused) {
    for (int i = 0; i < 9; ++i) ASSERT_EQ(Add(u"ご"), 0) << i;
    EXPECT_EQ(Add(u"ご"), select_list_code::kTooManyLevels);
    EXPECT_EQ(Levels().GetCurrentLevel(), 9);
}

TEST_F(SelectListTest, CancelShowsEverythingAndForgetsTheLevels) {
    EXPECT_EQ(Cancel(), 0);  // nothing to cancel
    ASSERT_EQ(Add(u"りんご"), 0);
    ASSERT_EQ(Cancel(), 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Levels().GetLevelCount(), 0);
    EXPECT_EQ(Levels().GetCurrentLevel(), 0);
    EXPECT_EQ(Levels().GetLevelString(1), nullptr);
    EXPECT_FALSE(document.control.TestStatusFlag(select_list_code::kNarrowedStatusFlag));
}

TEST_F(SelectListTest, UndoTakesALevelOrACancelBackWithTheShownParagraphs) {
    CUndoJournal& journal = document.Journal();
    journal.StoreUndoStep();
    ASSERT_EQ(Add(u"りんご"), 0);
    journal.StoreUndoStep();
    ASSERT_EQ(Add(u"ジュース"), 0);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Levels().GetCurrentLevel(), 1);
    EXPECT_EQ(Levels().GetLevelCount(), 1);
    EXPECT_EQ(Levels().GetLevelString(2), nullptr);
    EXPECT_EQ(Shown(), (Ranges{{0, 3}, {8, 15}, {18, 18}}));
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(Levels().GetCurrentLevel(), 2);
    EXPECT_EQ(*Levels().GetLevelString(2), u"ジュース");
    EXPECT_EQ(Shown(), (Ranges{{8, 15}, {18, 18}}));

    journal.StoreUndoStep();
    ASSERT_EQ(Cancel(), 0);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Levels().GetCurrentLevel(), 2);
    EXPECT_EQ(*Levels().GetLevelString(1), u"りんご");
    EXPECT_EQ(Shown(), (Ranges{{8, 15}, {18, 18}}));
    EXPECT_TRUE(document.control.TestStatusFlag(select_list_code::kNarrowedStatusFlag));
}

TEST_F(SelectListTest, UndoBringsBackTheLevelsANewLevelReplacedAndTheLevelAReplayLeft) {
    CUndoJournal& journal = document.Journal();
    ASSERT_EQ(Add(u"りんご"), 0);
    ASSERT_EQ(Add(u"ジュース", true), 0);
    ASSERT_EQ(Add(u"ジュース"), 0);
    journal.StoreUndoStep();
    ASSERT_EQ(Replay(1), 0);
    journal.StoreUndoStep();
    ASSERT_EQ(Add(u"りんご"), 0);  // replaces levels 2 and 3
    ASSERT_EQ(Levels().GetLevelCount(), 2);

    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Levels().GetCurrentLevel(), 1);
    ASSERT_EQ(Levels().GetLevelCount(), 3);
    EXPECT_EQ(*Levels().GetLevelString(2), u"ジュース");
    EXPECT_TRUE(Levels().GetLevelFlag(2));
    EXPECT_EQ(*Levels().GetLevelString(3), u"ジュース");
    EXPECT_FALSE(Levels().GetLevelFlag(3));
    EXPECT_EQ(Shown(), (Ranges{{0, 3}, {8, 15}, {18, 18}}));
    ASSERT_EQ(journal.Undo(), 1);  // the replay to level 1
    EXPECT_EQ(Levels().GetCurrentLevel(), 3);
    EXPECT_EQ(Shown(), (Ranges{{8, 15}, {18, 18}}));

    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(Levels().GetCurrentLevel(), 1);
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(Levels().GetCurrentLevel(), 2);
    EXPECT_EQ(Levels().GetLevelCount(), 2);
    EXPECT_EQ(*Levels().GetLevelString(2), u"りんご");
    EXPECT_FALSE(Levels().GetLevelFlag(2));
    EXPECT_EQ(Levels().GetLevelString(3), nullptr);

    // A cancel and its undo, twice over: the levels, their flags and the narrowing come back.
    journal.StoreUndoStep();
    ASSERT_EQ(Cancel(), 0);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(journal.Undo(), 1);
        EXPECT_EQ(Levels().GetCurrentLevel(), 2);
        EXPECT_EQ(Levels().GetLevelCount(), 2);
        EXPECT_EQ(*Levels().GetLevelString(1), u"りんご");
        EXPECT_TRUE(root.GetLayoutManager().GetNarrowedDisplayFilter().IsNarrowed());
        EXPECT_TRUE(document.control.TestStatusFlag(select_list_code::kNarrowedStatusFlag));
        ASSERT_EQ(journal.Redo(), 1);
        EXPECT_EQ(Levels().GetLevelCount(), 0);
        EXPECT_EQ(Levels().GetCurrentLevel(), 0);
        EXPECT_FALSE(root.GetLayoutManager().GetNarrowedDisplayFilter().IsNarrowed());
        EXPECT_FALSE(document.control.TestStatusFlag(select_list_code::kNarrowedStatusFlag));
    }
}

TEST_F(SelectListTest, AFailedLevelLeavesNothingToUndo) {
    CUndoJournal& journal = document.Journal();
    ASSERT_EQ(Add(u"りんご"), 0);
    journal.StoreUndoStep();
    const int32_t changedSteps = journal.GetChangedStepCount();
    EXPECT_EQ(Add(u"ぶどう"), select_list_code::kNoParagraphMatches);
    EXPECT_EQ(journal.GetChangedStepCount(), changedSteps);
}

TEST_F(SelectListTest, LoadedLevelsMarkTheirParagraphsAgain) {
    CSearchOperation search = Operation();
    CSelectList list(root, Levels(), search);
    ASSERT_TRUE(Levels().StoreLevel(1, u"りんご", false));
    ASSERT_TRUE(Levels().StoreLevel(2, u"ジュース", false));
    EXPECT_EQ(list.ReapplyAfterLoad(2), 1);  // the current level is 0: nothing to mark
    EXPECT_TRUE(Shown().empty());
    Levels().SetCurrentLevel(2);
    EXPECT_EQ(list.ReapplyAfterLoad(3), 0);  // no such level
    ASSERT_EQ(list.ReapplyAfterLoad(2), 1);
    EXPECT_EQ(Shown(), (Ranges{{8, 15}, {18, 18}}));
    EXPECT_EQ(Levels().GetCurrentLevel(), 2);
    EXPECT_TRUE(document.control.TestStatusFlag(select_list_code::kNarrowedStatusFlag));
    EXPECT_EQ(ParagraphsWithoutHeight(root), (std::vector<bool>{true, true, false, true}));
    // A document loaded without a level in force is shown whole, whatever the control showed.
    Levels().SetCurrentLevel(0);
    ASSERT_EQ(list.ReapplyAfterLoad(0), 1);
    EXPECT_FALSE(root.GetLayoutManager().GetNarrowedDisplayFilter().IsNarrowed());
    EXPECT_EQ(ParagraphsWithoutHeight(root), (std::vector<bool>{false, false, false, false}));
}

TEST_F(SelectListTest, TheLinesOfTheParagraphsLeftOutLoseTheirHeightUntilTheListShowsThemAgain) {
    using Hidden = std::vector<bool>;
    CUndoJournal& journal = document.Journal();
    EXPECT_EQ(ParagraphsWithoutHeight(root), (Hidden{false, false, false, false}));
    journal.StoreUndoStep();
    ASSERT_EQ(Add(u"りんご"), 0);
    EXPECT_TRUE(root.GetLayoutManager().GetNarrowedDisplayFilter().IsNarrowed());
    EXPECT_EQ(ParagraphsWithoutHeight(root), (Hidden{false, true, false, true}));
    journal.StoreUndoStep();
    ASSERT_EQ(Add(u"ジュース"), 0);
    EXPECT_EQ(ParagraphsWithoutHeight(root), (Hidden{true, true, false, true}));
    journal.StoreUndoStep();
    ASSERT_EQ(Replay(0), 0);
    EXPECT_FALSE(root.GetLayoutManager().GetNarrowedDisplayFilter().IsNarrowed());
    EXPECT_EQ(ParagraphsWithoutHeight(root), (Hidden{false, false, false, false}));
    journal.StoreUndoStep();
    ASSERT_EQ(Replay(1), 0);
    EXPECT_EQ(ParagraphsWithoutHeight(root), (Hidden{false, true, false, true}));
    // Undo and redo switch the layout's narrowing with the level (the control's undo site lays
    // the document out again; this document has none).
    const auto relayout = [this] {
        ASSERT_EQ(root.GetLayoutManager().ResetLayout(0), 1);
        ASSERT_EQ(root.GetLayoutManager().LayoutAll(), 1);
    };
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_FALSE(root.GetLayoutManager().GetNarrowedDisplayFilter().IsNarrowed());
    relayout();
    EXPECT_EQ(ParagraphsWithoutHeight(root), (Hidden{false, false, false, false}));
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_TRUE(root.GetLayoutManager().GetNarrowedDisplayFilter().IsNarrowed());
    relayout();
    EXPECT_EQ(ParagraphsWithoutHeight(root), (Hidden{false, true, false, true}));
    ASSERT_EQ(Cancel(), 0);
    EXPECT_FALSE(root.GetLayoutManager().GetNarrowedDisplayFilter().IsNarrowed());
    EXPECT_EQ(ParagraphsWithoutHeight(root), (Hidden{false, false, false, false}));
}

TEST_F(SelectListTest, ABadExpressionAnswersTheSearchCodeAndStoresNoLevel) {
    EXPECT_EQ(Add(u"ab|", true), search_code::kBadExpression);
    EXPECT_EQ(Levels().GetLevelCount(), 0);
    EXPECT_EQ(Levels().GetCurrentLevel(), 0);
}

// Every paragraph is looked up in the shown ranges and tested: a long document stays quick only
// while each of them costs no more than a logarithm of the paragraphs.
TEST_F(SelectListTest, ALongDocumentIsNarrowedLevelByLevel) {
    constexpr int32_t kPairs = 20000;
    std::u16string body;
    for (int32_t i = 0; i < kPairs; ++i) body += u"りんごジュース\rみかん\r";
    SetBody(body);  // in front of the fixture's four paragraphs
    ASSERT_EQ(Add(u"りんご"), 0);
    ASSERT_EQ(Add(u"ジュース"), 0);
    const Ranges shown = Shown();
    // Each pair's first paragraph, the fixture's "りんごジュース" and the end-of-text unit.
    ASSERT_EQ(shown.size(), size_t{kPairs} + 2);
    EXPECT_EQ(shown[1], (std::pair<int32_t, int32_t>{12, 19}));
    EXPECT_EQ(shown.back(), (std::pair<int32_t, int32_t>{kPairs * 12 + 18, kPairs * 12 + 18}));
    ASSERT_EQ(Replay(1), 0);
    EXPECT_EQ(Shown().size(), size_t{kPairs} + 3);  // and the fixture's "りんご"
}

}  // namespace
}  // namespace vlk::test
