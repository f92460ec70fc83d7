// The figure commands of the frame controller: figures of the page get frames in their target
// box, leave with them, move, group and ungroup in step with the frame table, the page layout
// and the undo journal; a failed command takes back what it made.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/core/shell/undo_journal.h"
#include "control/frames/figure_manager.h"
#include "control/layout/pages/layout_manager.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk::testing {
namespace {

class FigureCommandsTest : public FrameControllerFixture {
protected:
    void SetUp() override {
        FrameControllerFixture::SetUp();
        figures = frames->GetFigureManager();
        ASSERT_NE(figures, nullptr);
        journal = document.control.GetUndoJournal();
        ASSERT_NE(journal, nullptr);
        controller->GetFigureEditor().SetPage(0);
        controller->GetFigureEditor().SetTarget(CFigureEditor::kOnPage, 0);
        column = document.Column(0);
        ASSERT_NE(column, nullptr);
    }

    // A figure's data: a 200 by 100 unit region `at` units into the column, named by its bytes.
    std::vector<uint8_t> FigureData(uint8_t name, int32_t at) const {
        const CALayoutRect inner = column->GetInnerRect();
        const auto lib = [](int64_t units) { return static_cast<int32_t>(units * 2 / 5 - 16384); };
        const uint8_t bytes[] = {name, name};
        return plat::MakeFigure(3, {lib(inner.Left + at), lib(inner.Top + at), lib(inner.Left + at + 200), lib(inner.Top + at + 100)},
                                bytes);
    }
    // What the figure editor does before a command: puts a figure on the page, at its end or
    // before a number.
    void PutFigure(uint8_t name, int32_t at) {
        ASSERT_EQ(rtlib::VOV_putFig(figures->GetLibraryId(), FigureData(name, at).data()), 1);
    }
    void InsertFigureAt(int32_t number, uint8_t name, int32_t at) {
        ASSERT_EQ(rtlib::VOV_insertFig(figures->GetLibraryId(), number, FigureData(name, at).data()), 1);
    }

    // The first byte of the figure's own bytes, which names it.
    uint8_t NameOf(int32_t number) {
        std::vector<uint8_t> data;
        FigureDataRequest request;
        request.number = number;
        request.buffer = &data;
        EXPECT_GT(figures->ReadFigureData(request), 0);
        return data.empty() ? 0 : data.back();
    }

    // The box that holds the figure's frame box; null when it is not laid out.
    const CALayoutObject* HolderOf(int32_t number) {
        const int32_t frame = frames->FindFigureFrame(figures->FindFigureByNumber(number));
        const CALayoutObject* box = frame >= 0 ? document.manager->FindFrameObject(frame) : nullptr;
        return box != nullptr ? box->GetParent() : nullptr;
    }

    int32_t FigureFrames() const { return frames->GetKindCount(CDocFrame::kFigure); }

    CFigureManager* figures = nullptr;
    CUndoJournal* journal = nullptr;
    CALayoutObject* column = nullptr;
};

TEST_F(FigureCommandsTest, InsertedFiguresStandInTheirTargetAndUndoAndRedoKeepThemInStep) {
    PutFigure(1, 100);
    PutFigure(2, 400);
    const int32_t run[] = {0, 1};
    ASSERT_EQ(controller->InsertFigures(run, {}, column->GetInnerRect()), 1);
    EXPECT_EQ(figures->GetFigureCount(), 2);
    EXPECT_EQ(FigureFrames(), 2);
    EXPECT_EQ(HolderOf(0), column);
    EXPECT_EQ(HolderOf(1), column);
    // The frame stands where its figure is.
    FrameRect bounds;
    ASSERT_EQ(figures->GetFigureBounds(figures->FindFigureByNumber(1), bounds), 1);
    CALayoutRect placed;
    ASSERT_EQ(document.manager->GetFrameRect(frames->FindFigureFrame(figures->FindFigureByNumber(1)), placed), 1);
    EXPECT_EQ(placed.Left, bounds.left);
    EXPECT_EQ(placed.Top, bounds.top);

    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(figures->GetFigureCount(), 0);
    EXPECT_EQ(FigureFrames(), 0);
    EXPECT_EQ(document.manager->FindObjectByAreaIdOnPage(0, layout_kind::kFigureFrame), nullptr);

    ASSERT_EQ(journal->Redo(), 1);
    EXPECT_EQ(figures->GetFigureCount(), 2);
    EXPECT_EQ(FigureFrames(), 2);
    EXPECT_EQ(NameOf(0), 1);
    EXPECT_EQ(NameOf(1), 2);
}

TEST_F(FigureCommandsTest, FiguresOffTheirTargetLeaveThePage) {
    PutFigure(1, 100);
    const int32_t run[] = {0};
    const CALayoutRect inner = column->GetInnerRect();
    EXPECT_EQ(controller->InsertFigures(run, {}, {inner.Right + 10000, inner.Top, inner.Right + 10100, inner.Top + 10}), 1);
    EXPECT_EQ(figures->GetFigureCount(), 0);
    EXPECT_EQ(FigureFrames(), 0);
    EXPECT_EQ(rtlib::VOV_inquirePageNumber(figures->GetThread(), &figures->GetBodyMemory().Arrays(), 1), 0);
}

// What the commands ask of caret, view and selection.
struct RecordingViewSite : IFigureViewSite {
    void GoToPage(int32_t page, const CALayoutKey& key) override {
        caretPage = page;
        caretKey = key;
    }
    void ScrollToLayoutPoint(int32_t, const CALayoutKey&, int32_t dx, int32_t dy) override {
        scrolledX = dx;
        scrolledY = dy;
        ++scrolls;
    }
    void SelectFrame(int32_t frame) override { selected = frame; }
    void RefreshViews() override { ++refreshed; }

    int32_t caretPage = -1;
    CALayoutKey caretKey;
    int32_t scrolledX = -1;
    int32_t scrolledY = -1;
    int32_t scrolls = 0;
    int32_t selected = -1;
    int32_t refreshed = 0;
};

TEST_F(FigureCommandsTest, TheNewestFigureIsPlacedOnlyOnItsTarget) {
    RecordingViewSite view;
    controller->SetViewSite(&view);
    PutFigure(1, 100);
    ASSERT_EQ(controller->InsertNewFigure(), 1);
    EXPECT_EQ(FigureFrames(), 1);
    EXPECT_EQ(view.selected, frames->FindFigureFrame(figures->FindFigureByNumber(0)));
    // Caret and view go to the figure's corner within its column.
    EXPECT_EQ(view.caretPage, 0);
    EXPECT_EQ(view.caretKey, column->GetKey());
    EXPECT_NEAR(view.scrolledX, 100, 3);
    EXPECT_NEAR(view.scrolledY, 100, 3);
    const int32_t steps = journal->GetUndoCount();

    // Far off the column: taken off the page again, without an undo step.
    PutFigure(2, 1000000);
    ASSERT_EQ(controller->InsertNewFigure(), 1);
    EXPECT_EQ(figures->GetFigureCount(), 1);
    EXPECT_EQ(FigureFrames(), 1);
    EXPECT_EQ(rtlib::VOV_inquirePageNumber(figures->GetThread(), &figures->GetBodyMemory().Arrays(), 1), 1);
    EXPECT_EQ(journal->GetUndoCount(), steps);
    EXPECT_EQ(view.refreshed, 1);
    controller->SetViewSite(nullptr);
}

TEST_F(FigureCommandsTest, SeveralInsertedFiguresScrollTheViewOnceToTheLast) {
    RecordingViewSite view;
    controller->SetViewSite(&view);
    for (uint8_t name = 1; name <= 3; ++name) PutFigure(name, name * 100);
    const int32_t run[] = {0, 1, 2};
    ASSERT_EQ(controller->InsertFigures(run, {}, column->GetInnerRect()), 1);
    EXPECT_EQ(FigureFrames(), 3);
    EXPECT_EQ(view.scrolls, 1);
    EXPECT_NEAR(view.scrolledX, 300, 3);
    EXPECT_NEAR(view.scrolledY, 300, 3);
    controller->SetViewSite(nullptr);
}

TEST_F(FigureCommandsTest, DeletedFiguresTakeTheirFramesAlong) {
    for (uint8_t name = 1; name <= 3; ++name) PutFigure(name, name * 100);
    const int32_t run[] = {0, 1, 2};
    ASSERT_EQ(controller->InsertFigures(run, {}, column->GetInnerRect()), 1);
    // The numbers shift down after each removal: 0 and 1 are the first two figures.
    const int32_t gone[] = {0, 1};
    ASSERT_EQ(controller->DeleteFigures(gone), 1);
    EXPECT_EQ(figures->GetFigureCount(), 1);
    EXPECT_EQ(FigureFrames(), 1);
    EXPECT_EQ(NameOf(0), 3);
    EXPECT_EQ(HolderOf(0), column);

    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(figures->GetFigureCount(), 3);
    EXPECT_EQ(FigureFrames(), 3);
    EXPECT_EQ(NameOf(1), 2);
}

TEST_F(FigureCommandsTest, MovedFiguresGoIntoTheBoxOfThePendingDropKey) {
    PutFigure(1, 100);
    const int32_t run[] = {0};
    ASSERT_EQ(controller->InsertFigures(run, {}, column->GetInnerRect()), 1);
    const int32_t boxFrame = PlacedFrame(true);
    const CALayoutObject* box = document.manager->FindFrameObject(boxFrame);
    ASSERT_NE(box, nullptr);

    controller->SetPendingDropKey(box->GetKey());
    ASSERT_EQ(controller->MoveFigures(run), 1);
    EXPECT_EQ(HolderOf(0), box);
    EXPECT_EQ(controller->GetPendingDropKey(), CALayoutKey{});

    // Back into the column, the target under the figure; undo puts it in the box again.
    ASSERT_EQ(controller->MoveFigures(run), 1);
    EXPECT_EQ(HolderOf(0), column);
    // A figure the page does not hold fails the command, and still the key is cleared.
    controller->SetPendingDropKey(box->GetKey());
    const int32_t missing[] = {5};
    EXPECT_EQ(controller->MoveFigures(missing), 0);
    EXPECT_EQ(controller->GetPendingDropKey(), CALayoutKey{});
}

TEST_F(FigureCommandsTest, GroupAndUngroupKeepFramesAndFiguresInStep) {
    PutFigure(1, 100);
    PutFigure(2, 400);
    const int32_t run[] = {0, 1};
    ASSERT_EQ(controller->InsertFigures(run, {}, column->GetInnerRect()), 1);

    // The editor puts the group figure before its members: they become 1 and 2 on the page.
    InsertFigureAt(0, 9, 100);
    ASSERT_EQ(controller->GroupFigures(run, 0, true), 1);
    EXPECT_EQ(figures->GetFigureCount(), 1);
    EXPECT_EQ(FigureFrames(), 1);
    EXPECT_EQ(NameOf(0), 9);
    EXPECT_EQ(HolderOf(0), column);
    EXPECT_EQ(controller->GetPendingDropKey(), CALayoutKey{});

    // The members come back before the group figure, which then leaves.
    InsertFigureAt(0, 1, 100);
    InsertFigureAt(1, 2, 400);
    ASSERT_EQ(controller->UngroupFigure(0, 0, 2), 1);
    EXPECT_EQ(figures->GetFigureCount(), 2);
    EXPECT_EQ(FigureFrames(), 2);
    EXPECT_EQ(NameOf(0), 1);
    EXPECT_EQ(NameOf(1), 2);
    EXPECT_EQ(HolderOf(1), column);

    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(figures->GetFigureCount(), 1);
    EXPECT_EQ(FigureFrames(), 1);
    EXPECT_EQ(NameOf(0), 9);
}

TEST_F(FigureCommandsTest, AFailedStepRollsBackWhatTheCommandMade) {
    PutFigure(1, 100);
    // The second figure is not on the page: the first one's frame and figure go again.
    const int32_t run[] = {0, 5};
    EXPECT_EQ(controller->InsertFiguresRaising(run, {}, column->GetInnerRect()), 0);
    EXPECT_EQ(figures->GetFigureCount(), 0);
    EXPECT_EQ(FigureFrames(), 0);
    EXPECT_EQ(document.manager->FindObjectByAreaIdOnPage(0, layout_kind::kFigureFrame), nullptr);
    EXPECT_EQ(journal->GetUndoCount(), 0);

    // A replacement whose new figure is missing puts the removed figure back with its frame.
    PutFigure(2, 300);
    const int32_t one[] = {0};
    ASSERT_EQ(controller->InsertFigures(one, {}, column->GetInnerRect()), 1);
    controller->SetPendingDropKey(column->GetKey());
    const int32_t absent[] = {7};
    EXPECT_EQ(controller->ReplaceFigures(one, absent), 0);
    EXPECT_EQ(controller->GetPendingDropKey(), CALayoutKey{});
    EXPECT_EQ(figures->GetFigureCount(), 1);
    EXPECT_EQ(FigureFrames(), 1);
    EXPECT_EQ(NameOf(0), 2);
    EXPECT_EQ(HolderOf(0), column);

    // Grouping figures the page does not hold fails and clears the key too.
    controller->SetPendingDropKey(column->GetKey());
    const int32_t none[] = {4, 5};
    EXPECT_EQ(controller->GroupFigures(none, 4, false), 0);
    EXPECT_EQ(controller->GetPendingDropKey(), CALayoutKey{});
    EXPECT_EQ(FigureFrames(), 1);
}

TEST_F(FigureCommandsTest, ChecksAskForPlacedFramesOnTheEditorPage) {
    PutFigure(1, 100);
    PutFigure(2, 400);
    const int32_t run[] = {0, 1};
    ASSERT_EQ(controller->InsertFigures(run, {}, column->GetInnerRect()), 1);
    EXPECT_EQ(controller->CheckFiguresOnEditorPage(run), 1);
    EXPECT_EQ(controller->CheckFiguresOnOnePage(run), 1);
    EXPECT_EQ(controller->CheckFigurePlaced(1), 1);
    EXPECT_EQ(controller->CheckFigurePlaced(2), 0);
    controller->GetFigureEditor().SetPage(1);
    EXPECT_EQ(controller->CheckFiguresOnEditorPage(run), 0);
}

}  // namespace
}  // namespace vlk::testing
