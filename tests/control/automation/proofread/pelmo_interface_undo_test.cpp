// The "Undo" step of the proofreading interface: after the host takes back a step, the engine
// asks to go back to the paragraph it was shown; with ExtendedMode 1 the history is rewound to
// the logical start before it, and the targets with it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "control/automation/proofread/pelmo_interface.h"
#include "control/automation/proofread/pelmo_targets.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "tests/control/automation/proofread/proofread_fixture.h"

namespace vlk::pelmo_interface_undo_test {
namespace {

using namespace proofread_test;

class PelmoInterfaceUndoTest : public ProofreadFixture {
protected:
    // "ab", "cd" and "ef" handed out, each move its own undo step; the last step taken back, so
    // the replay leaves "cd" (the paragraph shown before the last move) as the logical start.
    void WalkThreeAndUndoTheLast(int32_t extendedMode, bool markSecond) {
        engine_.SetBodyText(u"ab\rcd\ref");
        SetExtendedMode(extendedMode);
        CUndoJournal& journal = *engine_.Control().GetUndoJournal();
        journal.StoreUndoStep();
        ASSERT_NE(Item(u"Start"), nullptr);
        journal.StoreUndoStep();
        ASSERT_NE(Item(u"Next"), nullptr);
        if (markSecond) Call(Proofread(), u"SetLogicalStartPosition", {Spec().SetLong(0)});
        journal.StoreUndoStep();
        ASSERT_NE(Item(u"Next"), nullptr);
        ASSERT_EQ(Interface().GetHistory()->GetCount(), 3);
        ASSERT_EQ(journal.Undo(), 1);
        ASSERT_EQ(Interface().GetLogicalStart().position, 3);
    }
    std::vector<int32_t> HistoryStarts() {
        std::vector<int32_t> starts;
        CPelmoHistory& history = *Interface().GetHistory();
        for (int32_t i = 0; i < history.GetCount(); ++i) starts.push_back(history.GetEntry(i)->range.start);
        return starts;
    }
};

TEST_F(PelmoInterfaceUndoTest, WithExtendedModeZeroUndoShowsTheParagraphOfTheLogicalStartAgain) {
    WalkThreeAndUndoTheLast(0, false);
    kelto::CDispatchPart* paragraph = Item(u"Undo");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"cd");
    EXPECT_EQ(Long(*paragraph, u"Connection"), 3);
    EXPECT_EQ(HistoryStarts(), (std::vector<int32_t>{0, 3, 3}));  // recorded, nothing rewound
    ASSERT_NE(Item(u"Next"), nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"ef");
}

TEST_F(PelmoInterfaceUndoTest, WithExtendedModeOneUndoRewindsTheHistoryToTheLogicalStartBefore) {
    struct Case {
        bool markSecond;
        std::u16string shown;
        std::vector<int32_t> starts;
    };
    const Case cases[] = {
        {false, u"ab", {0}},    // no entry is marked: back to the oldest
        {true, u"cd", {0, 3}},  // "cd" was marked as a logical start
    };
    for (const Case& c : cases) {
        WalkThreeAndUndoTheLast(1, c.markSecond);
        kelto::CDispatchPart* paragraph = Item(u"Undo");
        ASSERT_NE(paragraph, nullptr) << c.markSecond;
        EXPECT_EQ(Text(*paragraph, u"Strings"), c.shown) << c.markSecond;
        EXPECT_EQ(HistoryStarts(), c.starts) << c.markSecond;
        // The targets were rewound with the history: the walk goes on after what was shown.
        ASSERT_NE(Item(u"Next"), nullptr);
        EXPECT_EQ(Text(*paragraph, u"Strings"), c.markSecond ? u"ef" : u"cd") << c.markSecond;
        Call(Proofread(), u"Delete");
    }
}

TEST_F(PelmoInterfaceUndoTest, UndoWithNothingReplayedStartsAtTheTextsStart) {
    engine_.SetBodyText(u"ab\rcd");
    SetExtendedMode(1);
    kelto::CDispatchPart* paragraph = Item(u"Undo");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"ab");
    EXPECT_EQ(Interface().GetHistory()->GetCount(), 1);
}

TEST_F(PelmoInterfaceUndoTest, TheReplayFlagHasUndoRewindFromTheEntryTheReplayNamed) {
    engine_.SetBodyText(u"ab\rcd\ref");
    SetExtendedMode(1);
    ASSERT_NE(Item(u"Start"), nullptr);
    ASSERT_NE(Item(u"Next"), nullptr);
    ASSERT_NE(Item(u"Next"), nullptr);
    CIPelmoIf& face = Interface();
    const uint8_t second[4] = {1, 0, 0, 0};
    const uint8_t damaged[3] = {1, 0, 0};
    EXPECT_FALSE(face.ReplayRecord(undo_code::kSkippedWord, damaged));
    EXPECT_FALSE(CIPelmoIf::IsReplayFlagSet());
    ASSERT_TRUE(face.ReplayRecord(undo_code::kSkippedWord, second));
    EXPECT_TRUE(CIPelmoIf::IsReplayFlagSet());
    EXPECT_EQ(face.GetHistory()->GetCurrentIndex(), 1);

    // The logical start is still the text's start, but the replay's entry decides.
    kelto::CDispatchPart* paragraph = Item(u"Undo");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(Text(*paragraph, u"Strings"), u"cd");
    EXPECT_EQ(HistoryStarts(), (std::vector<int32_t>{0, 3}));
    EXPECT_FALSE(CIPelmoIf::IsReplayFlagSet());

    // An index past the history names nothing; Start clears the flag.
    const uint8_t past[4] = {9, 0, 0, 0};
    ASSERT_TRUE(face.ReplayRecord(undo_code::kSkippedWord, past));
    EXPECT_EQ(face.GetHistory()->GetCurrentIndex(), 1);
    ASSERT_NE(Item(u"Start"), nullptr);
    EXPECT_FALSE(CIPelmoIf::IsReplayFlagSet());
}

TEST_F(PelmoInterfaceUndoTest, TheNewestEntryStaysCurrentAsParagraphsAreRecorded) {
    engine_.SetBodyText(u"ab\rcd\ref");
    SetExtendedMode(1);
    ASSERT_NE(Item(u"Start"), nullptr);
    CPelmoHistory& history = *Interface().GetHistory();
    EXPECT_EQ(history.GetCurrentIndex(), 0);
    ASSERT_NE(Item(u"Next"), nullptr);
    EXPECT_EQ(history.GetCurrentIndex(), 1);
    // A change of the paragraph is taken over by its own entry, not the one before.
    Interface().GetParagraph()->MarkChanged();
    EXPECT_EQ(history.GetEntry(0)->range.start, 0);
    EXPECT_EQ(history.GetEntry(1)->range.start, 3);
}

// A body target holding a layout box met in its text, and the entries of a walk through both.
TEST(PelmoHistoryTrimTest, TrimmingRewindsTheTargetsAndCutsOutTheBoxLeftBehind) {
    const auto entry = [](uint16_t textId, int32_t start, int32_t end) {
        auto made = std::make_unique<CPelmoHistoryEntry>();
        made->range.textId = textId;
        made->range.start = start;
        made->range.end = end;
        made->nesting = 0;
        return made;
    };
    const auto target = [](uint16_t textId, int32_t end) {
        auto made = std::make_unique<CPelmoTarget>();
        made->textId = textId;
        made->start = 0;
        made->end = end;
        made->current = end;
        made->nesting = 0;
        return made;
    };
    for (const int32_t keep : {2, 0}) {
        CPelmoTargetList targets;
        targets.Targets().push_back(target(0, 10));
        CPelmoTarget& body = *targets.Targets().front();
        body.nested = std::make_unique<CPelmoTargetList>();
        body.nested->Targets().push_back(target(5, 4));
        body.nested->Targets().front()->current = 0;  // the box is not walked to its end
        CPelmoHistory history;
        history.Append(entry(0, 0, 2), false);
        history.Append(entry(5, 0, 3), false);
        history.Append(entry(0, 3, 5), false);
        history.SetCurrentIndex(keep);
        history.TrimToCurrent(&targets);
        EXPECT_EQ(history.GetCount(), keep) << keep;
        EXPECT_EQ(history.GetCurrentIndex(), keep - 1) << keep;
        EXPECT_EQ(targets.GetCurrent(), &body) << keep;
        EXPECT_EQ(body.current, keep == 2 ? 3 : 0) << keep;
        EXPECT_FALSE(body.finished) << keep;
        // Stepping back past the box removes its target; the walk will meet the box again.
        EXPECT_EQ(body.nested->Targets().size(), keep == 2 ? 1u : 0u) << keep;
    }
}

}  // namespace
}  // namespace vlk::pelmo_interface_undo_test
