/*
 * Checks the manager's two directions of anchor transfer: anchors that bring figures from the
 * import memory onto a page, and an export that turns a figure entry back into an anchor. The
 * manager and the anchor list are separate objects joined by SetAnchorList, so each step is
 * checked on both: entries and page contents on the manager, anchors and imported indexes on the
 * list. The import is a sequence, where the first call sets the position and the following ones
 * continue from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_anchor_list.h"
#include "control/frames/figure_manager.h"
#include "platform/com/hresult.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/frames/figure_test_support.h"

namespace vlk {
namespace {

// Line count, offset and remainder keep their defaults, because the import test looks at figure
// order and size, not at position.
CFigureAnchor AnchorOf(uint16_t key, uint16_t figureNumber, uint8_t mark) {
    CFigureAnchor anchor;
    anchor.key = key;
    anchor.figureNumber = figureNumber;
    anchor.width = 40;
    anchor.height = 20;
    anchor.mark = mark;
    return anchor;
}

class FigureAnchorTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = table.GetFigureManager();
        ASSERT_NE(manager, nullptr);
        // The import test places its figures in temporary memory 1, so the temporaries have to
        // exist before the test body runs.
        ASSERT_EQ(manager->PrepareTemporaries(), 1);
        manager->SetAnchorList(&list);
    }

    // Reads anchors into the list the way a document load does.
    void LoadAnchors(const std::vector<CFigureAnchor>& anchors) {
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
        CFigureAnchorList writer(nullptr);
        // Writing through a second list leaves the fixture's own list to be filled by Load alone,
        // which also sizes the imported-entry array that GetImported reads.
        for (const CFigureAnchor& anchor : anchors) ASSERT_GE(writer.AppendAnchor(anchor), 0);
        ASSERT_EQ(writer.Save(storage.Get(), true), static_cast<int32_t>(anchors.size()));
        ASSERT_EQ(list.Load(storage.Get()), 1);
    }

    CDocFrameTable table{nullptr};
    CFigureManager* manager = nullptr;
    CFigureAnchorList list{nullptr};
};

TEST_F(FigureAnchorTransferTest, MarkedAnchorLandsInFrontAndTheOthersMoveUp) {
    CFigureMemory& import = manager->GetImportMemory();
    ASSERT_EQ(import.Prepare(manager->GetThread(), CFigureMemory::kSinglePageMemoryPages), 0);
    ASSERT_TRUE(test::PutFigure(*manager, import, 1, test::FigureData(0, 0, 9, 9)));
    ASSERT_TRUE(test::PutFigure(*manager, import, 1, test::FigureData(0, 0, 19, 19)));
    // Both anchors share key 5 and name their figures in reverse: the marked one takes figure 1 of
    // the import memory, the plain one figure 0.
    LoadAnchors({AnchorOf(5, 1, 1), AnchorOf(5, 0, 0)});

    // One figure is on the destination already.
    ASSERT_TRUE(test::PutFigure(*manager, manager->GetTemporaryMemory1(), 1, test::FigureData(0, 0, 5, 5)));
    // Until the import, this entry is number 0 on page 1, the place the marked figure is about to
    // take.
    const int32_t present = manager->AddFigureEntry(test::EntryAt(CFigureManager::kTemporary1, 0, 1, 0));
    manager->SetAnchorMode(0, 0);

    FigureAnchorPosition position;
    position.key = 5;
    const int32_t marked = manager->ImportAnchoredFigure(position);
    ASSERT_GE(marked, 0);
    EXPECT_EQ(manager->GetFigureEntry(marked)->number, 0);
    EXPECT_EQ(manager->GetFigureEntry(marked)->mark, 1);
    // The width comes from the anchor, 40 * 5 / 2 = 100, and not from the region in the figure's
    // own data.
    EXPECT_EQ(manager->GetFigureEntry(marked)->width, 100);
    // Inserting in front shifts the entries already on the page, so a number read before an import
    // may be stale after it; the entry index stays valid.
    EXPECT_EQ(manager->GetFigureEntry(present)->number, 1);

    // No position is passed: the manager goes on from the one given to ImportAnchoredFigure. The
    // unmarked figure goes behind the two present, as number 2, and a third call finds no anchor
    // left and gives -1.
    const int32_t appended = manager->ImportNextAnchoredFigure();
    ASSERT_GE(appended, 0);
    EXPECT_EQ(manager->GetFigureEntry(appended)->number, 2);
    EXPECT_EQ(test::FiguresOnPage(*manager, manager->GetTemporaryMemory1(), 1), 3);
    EXPECT_EQ(manager->ImportNextAnchoredFigure(), -1);
    EXPECT_EQ(list.GetImported(0), marked);
    EXPECT_EQ(list.GetImported(1), appended);
}

TEST_F(FigureAnchorTransferTest, ExportWritesTheAnchorOfTheCopiedFigure) {
    ASSERT_TRUE(test::PutFigure(*manager, manager->GetBodyMemory(), 1, test::FigureData(0, 0, 9, 9)));
    CFigureEntry body = test::EntryAt(CFigureManager::kBody, 0, 1, 0);
    body.width = 500;
    body.height = 250;
    body.mark = 1;
    const int32_t index = manager->AddFigureEntry(body);
    // Both the list and the export memory are prepared before the first export, which appends to
    // the one and copies a figure into the other.
    ASSERT_EQ(list.Prepare(), 1);
    manager->PrepareExportMemory(0, 0);

    FigureExportRequest request;
    request.index = index;
    request.key = 2;
    request.pitch = 300;
    request.origin = 100;
    request.left = 700;
    request.top = 600;
    request.sequence = 4;
    ASSERT_EQ(manager->ExportFigureAnchor(request), 1);
    ASSERT_EQ(list.GetAnchorCount(), 1);
    const CFigureAnchor& anchor = *list.GetAnchor(0);
    EXPECT_EQ(anchor.key, 2);
    // Left 700 over a pitch of 300 is 2 whole lines with 100 left over, stored as 100 * 2 / 5 =
    // 40.
    EXPECT_EQ(anchor.lineCount, 2);
    EXPECT_EQ(anchor.remainder, 40);
    // The offset is measured from the origin: (600 - 100) * 2 / 5 = 200. The size shrinks by the
    // same factor, 500 to 200 and 250 to 100.
    EXPECT_EQ(anchor.offset, 200);
    EXPECT_EQ(anchor.figureNumber, 0);
    EXPECT_EQ(anchor.width, 200);
    EXPECT_EQ(anchor.height, 100);
    EXPECT_EQ(anchor.mark, 1);
    EXPECT_EQ(anchor.importNumber, 4);

    // A zero pitch and weights that cancel out divide nothing.
    request.pitch = 0;
    request.weight1 = 3;
    request.weight2 = -3;
    // The export still succeeds and adds a second anchor for the same figure; only the line count
    // and remainder fall to 0.
    ASSERT_EQ(manager->ExportFigureAnchor(request), 1);
    EXPECT_EQ(list.GetAnchor(1)->lineCount, 0);
    EXPECT_EQ(list.GetAnchor(1)->remainder, 0);

    // One past the entry added above, so it names no entry and the export must report an error
    // instead of an anchor.
    request.index = index + 1;
    EXPECT_EQ(manager->ExportFigureAnchor(request), 0);
    EXPECT_EQ(manager->GetLastError(), CFigureManager::kErrorBadFigure);
}

}  // namespace
}  // namespace vlk
