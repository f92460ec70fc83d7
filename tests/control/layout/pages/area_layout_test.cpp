/*
 * Follows lines flagged for relayout from a query on an area to the manager's re-check, and checks
 * how the manager hands out its areas. Asking the main area for a flagged line runs the re-check,
 * which may ask the same area again; that inner call must return without starting another. The
 * flag's state afterwards decides whether the line is noted as relaid and whether the next query
 * runs the re-check again. Other areas do not reach the re-check.
 */
#include "control/layout/pages/area_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/line_table.h"
#include "tests/control/layout/pages/layout_pages_fixture.h"

namespace vlk::testing {
namespace {

// Records each re-check and asks the same line again from inside it, as the line flow does.
class RecordingRecheck final : public IPaperRecheck {
public:
    int RecheckPaperOfLine(CAAreaLayout& area, int32_t line) override {
        lines.push_back(line);
        // Asked before the flag is cleared, so the line is still flagged here and an answer of 0
        // comes from the re-check already running.
        nestedAnswers.push_back(area.SyncLine(line));
        if (laysOut) area.GetLine(line)->Flags &= ~line_flag::kRelayoutPending;
        return answer;
    }

    std::vector<int32_t> lines;
    std::vector<int> nestedAnswers;
    int answer = 1;
    bool laysOut = false;  // the re-check lays the line out and clears its flag
};

class AreaLayoutTest : public LayoutPagesFixture {
protected:
    void SetUp() override {
        LayoutPagesFixture::SetUp();
        manager->SetPaperRecheck(&recheck);
        main = manager->GetOrCreateMainArea();
        // A fatal failure in SetUp keeps the test body from running, so the tests use main without
        // checking it.
        ASSERT_NE(main, nullptr);
    }
    static void Flag(CAAreaLayout& area, int32_t line) { area.GetLine(line)->Flags |= line_flag::kRelayoutPending; }

    RecordingRecheck recheck;
    CAAreaLayout* main = nullptr;
};

TEST_F(AreaLayoutTest, AFreshAreaHasTwoLines) {
    EXPECT_EQ(main->GetLastLineIndex(), 1);
    // The end mark is itself the last line: index 0 is the one line before it, and index 2 is
    // already out of range.
    EXPECT_EQ(main->Lines().EndMarkIndex(), 1);
    EXPECT_NE(main->GetItemArray(), nullptr);
    EXPECT_EQ(main->GetLine(2), nullptr);
    EXPECT_EQ(main->Table().LayoutManager, manager);
    EXPECT_TRUE(main->IsMainArea());
}

TEST_F(AreaLayoutTest, TheManagerMakesEachAreaOnceAndKeepsThemAll) {
    CAAreaLayout* header = manager->GetHeaderFooterArea(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(manager->GetHeaderFooterArea(0), header);
    EXPECT_NE(manager->GetHeaderFooterArea(8), header);
    EXPECT_EQ(manager->GetHeaderFooterArea(9), nullptr);
    EXPECT_EQ(manager->GetHeaderFooterArea(-1), nullptr);
    CAAreaLayout* footnotes = manager->GetFootnoteArea();
    EXPECT_EQ(manager->GetFootnoteArea(), footnotes);
    EXPECT_EQ(manager->GetOrCreateMainArea(), main);
    // Main, footnotes and header/footer areas 0 and 8 make four; repeated requests and the refused
    // indexes 9 and -1 add none.
    EXPECT_EQ(manager->AreaLayoutCount(), 4);
    EXPECT_FALSE(header->IsMainArea());

    CAAreaLayout* frameText = manager->CreateAreaLayout(0);
    // Creating an area does not make it a frame area; only adding it below does.
    EXPECT_EQ(manager->IsFrameArea(frameText), 0);
    manager->AddFrameArea(frameText);
    EXPECT_EQ(manager->IsFrameArea(frameText), 1);
}

TEST_F(AreaLayoutTest, AFlaggedMainLineIsSynchronisedOnceWithoutRecursing) {
    Flag(*main, 1);
    EXPECT_EQ(main->IsLineFlaggedForRelayout(1), 1);
    EXPECT_EQ(main->SyncLine(1), 1);
    EXPECT_EQ(recheck.lines, std::vector<int32_t>{1});
    EXPECT_EQ(recheck.nestedAnswers, std::vector<int>{0});  // answered from inside without recursing
    // a re-check that left the line flagged runs again on the next query
    static_cast<void>(main->LinesAt(1).GetLineSpaceBefore(1));
    EXPECT_EQ(recheck.lines, (std::vector<int32_t>{1, 1}));
}

TEST_F(AreaLayoutTest, OnlyASynchronisationThatLaidTheLineOutIsNotedForTheNextLoad) {
    for (const bool laysOut : {false, true}) {
        main->GetItemArray()->RelaidLine = -1;
        // The re-check answers 1 in both passes, so the cleared flag, not the return value,
        // decides whether RelaidLine becomes 0 or stays -1.
        recheck.laysOut = laysOut;
        Flag(*main, 0);
        static_cast<void>(main->SyncLine(0));
        EXPECT_EQ(main->GetItemArray()->RelaidLine, laysOut ? 0 : -1) << laysOut;
    }
}

TEST_F(AreaLayoutTest, LinesNotFlaggedOrMissingAreNotSynchronised) {
    EXPECT_EQ(main->SyncLine(0), 0);
    EXPECT_EQ(main->SyncLine(7), 0);
    EXPECT_EQ(main->IsLineFlaggedForRelayout(7), 0);
    EXPECT_TRUE(recheck.lines.empty());
}

TEST_F(AreaLayoutTest, OtherAreasNeverTriggerPagination) {
    CAAreaLayout* header = manager->GetHeaderFooterArea(2);
    ASSERT_NE(header, nullptr);
    Flag(*header, 0);
    EXPECT_EQ(header->IsLineFlaggedForRelayout(0), 0);
    // The answer is 1 although no re-check ran, so outside the main area a 1 does not mean that
    // pages were checked.
    EXPECT_EQ(header->SyncLine(0), 1);
    static_cast<void>(header->CellsAt(0));
    EXPECT_TRUE(recheck.lines.empty());
}

TEST_F(AreaLayoutTest, WithoutARecheckAFlaggedLineStaysFlagged) {
    manager->SetPaperRecheck(nullptr);
    Flag(*main, 0);
    EXPECT_EQ(main->SyncLine(0), 0);
    // The request is kept, so the line still reads as flagged on later queries.
    EXPECT_EQ(main->IsLineFlaggedForRelayout(0), 1);
}

}  // namespace
}  // namespace vlk::testing
